#include "platform/qt/qt_child_launcher.h"

#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <system_error>

#include "platform/ui/handler_guard.h"

namespace quorvels::qt {
namespace {

// How long a child asked to end may take to restore what it changed before it is killed.
constexpr int kEndGraceMs = 5000;
constexpr int kStartLimitMs = 5000;

class QtChild : public Child {
 public:
  explicit QtChild(QProcess* process) : process_(process) {}
  ~QtChild() override {
    QObject::disconnect(process_, nullptr, nullptr, nullptr);
    if (process_->state() != QProcess::NotRunning) {
      process_->terminate();
      if (!process_->waitForFinished(kEndGraceMs)) {
        process_->kill();
        process_->waitForFinished(kEndGraceMs);
      }
    }
    // This may run inside the process's own finished signal.
    process_->deleteLater();
  }
  QtChild(const QtChild&) = delete;
  QtChild& operator=(const QtChild&) = delete;

 private:
  QProcess* process_;
};

}  // namespace

std::unique_ptr<Child> QtChildLauncher::Start(const std::vector<std::string>& arguments,
                                              ChildListener& listener, std::string& error) {
  auto* process = new QProcess();  // NOLINT(cppcoreguidelines-owning-memory): QtChild owns it
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setInputChannelMode(QProcess::ForwardedInputChannel);
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  process->setProgram(QString::fromStdString(program_));
  process->setArguments(list);
  process->start();
  if (!process->waitForStarted(kStartLimitMs)) {
    error = program_ + ": " + process->errorString().toStdString();
    delete process;  // NOLINT(cppcoreguidelines-owning-memory): never handed out
    return nullptr;
  }
  QObject::connect(process, &QProcess::finished, process,
                   [&listener](int exit_code, QProcess::ExitStatus how) {
                     // The toolkit keeps no signal number of a killed child.
                     const int status = how == QProcess::CrashExit ? 128 : exit_code;
                     RunGuarded([&listener, status] { listener.OnChildEnded(status); });
                   });
  return std::make_unique<QtChild>(process);
}

std::string OwnProgramFile() {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : file.string();
}

}  // namespace quorvels::qt
