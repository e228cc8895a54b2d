// A second program that holds a file open as a spreadsheet holds the file it shows: for reading
// and writing, sharing it for reading only. "hold_file PATH" opens the file, writes "held" and a
// line end, and keeps the file open until its input ends.
#include <windows.h>

#include <shellapi.h>

int main() {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (count != 2) return 2;
  const HANDLE file = ::CreateFileW(arguments[1], GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD done = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), "held\n", 5, &done, nullptr);
  char byte = 0;
  while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &done, nullptr) && done == 1) {
  }
  ::CloseHandle(file);
  return 0;
}
