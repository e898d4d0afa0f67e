// A GUI program that does nothing but carry Quorvels.scr's resources and link the backend, so
// the resource and import checks have a file to read while the program itself is not built.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
