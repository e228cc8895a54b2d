#include <windows.h>

#include <vector>

#include "fixtures.h"

// ntdll's query of system tables, declared with a plain number for the table asked for.
extern "C" __declspec(dllimport) LONG NTAPI
    NtQuerySystemInformation(ULONG table, PVOID buffer, ULONG length, PULONG needed);

namespace varnholt::testing {
namespace {

// The system's handle table as NtQuerySystemInformation gives it (SystemExtendedHandleInformation).
constexpr ULONG kExtendedHandleInformation = 64;
constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);

struct HandleEntry {
  PVOID object;
  ULONG_PTR process_id;
  ULONG_PTR handle;
  ULONG granted_access;
  USHORT creator_back_trace_index;
  USHORT object_type_index;
  ULONG attributes;
  ULONG reserved;
};

struct HandleTable {
  ULONG_PTR count;
  ULONG_PTR reserved;
  HandleEntry entries[1];
};

}  // namespace

// Every handle of the process counts, not only files': a file left open shows as one more.
// The system's table is asked, since Wine's GetProcessHandleCount always answers 0.
int OpenFileCount() {
  std::vector<char> buffer(1 << 20);
  LONG status;
  while ((status = ::NtQuerySystemInformation(kExtendedHandleInformation, buffer.data(),
                                              static_cast<ULONG>(buffer.size()), nullptr)) ==
         kInfoLengthMismatch) {
    buffer.resize(buffer.size() * 2);
  }
  if (status != 0) return -1;
  const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
  const ULONG_PTR process = ::GetCurrentProcessId();
  int count = 0;
  for (ULONG_PTR i = 0; i < table->count; ++i) count += table->entries[i].process_id == process;
  return count;
}

}  // namespace varnholt::testing
