#pragma once
// Modal boxes and text measurement of the window toolkit.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvels {

inline constexpr int32_t kMsgBoxExclamationOk = 48;  // an OK button and the exclamation icon
inline constexpr int32_t kMsgBoxQuestionYesNo = 36;  // Yes and No buttons and the question icon
inline constexpr int32_t kMsgBoxErrorOk = 16;        // an OK button and the error (stop) icon
inline constexpr int32_t kMsgBoxAnswerOk = 1;
inline constexpr int32_t kMsgBoxAnswerYes = 6;
inline constexpr int32_t kMsgBoxAnswerNo = 7;

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Modal; returns the answer (kMsgBoxAnswer*).
  virtual int32_t MessageBox(std::string_view text, std::string_view title, int32_t style) = 0;
  // Modal; returns the text entered, or the empty string for Cancel.
  virtual std::string InputBox(std::string_view prompt, std::string_view title) = 0;
  // Width of a text in the dialog's font, in twips.
  virtual double TextWidthTwips(std::string_view text) = 0;
};

}  // namespace quorvels
