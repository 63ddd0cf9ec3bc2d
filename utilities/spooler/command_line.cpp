/*
 * Sorts the arguments into two print flags and an ordered list of parameters, then derives one
 * command from both. The first parameter is the file name, wherever the flags stand.
 */
#include "utilities/spooler/command_line.h"

#include <cctype>

namespace jobcast {
namespace {

// The name must be lower case, since only the argument is lowered. "-P" matches "p"; "/pt" does
// not, because i ends at 2 while the size is 3.
bool flag_is(const std::string& arg, const char* name) {
  if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return false;
  std::size_t i = 1;
  for (; name[i - 1] != '\0'; ++i) {
    if (i >= arg.size() || std::tolower(static_cast<unsigned char>(arg[i])) != name[i - 1]) return false;
  }
  return i == arg.size();
}

}  // namespace

CommandLineInfo ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineInfo info;
  bool print = false;
  bool printTo = false;
  std::vector<const std::string*> params;
  for (const std::string& arg : args) {
    if (flag_is(arg, "p")) {
      print = true;
    } else if (flag_is(arg, "pt")) {
      printTo = true;
    } else {
      params.push_back(&arg);
    }
  }
  if (!params.empty()) {
    info.fileName = *params[0];
    info.shellCommand = CommandLineInfo::FileOpen;
  }
  // "/pt" wins over "/p", and either one replaces the FileOpen set above.
  if (printTo) {
    info.shellCommand = CommandLineInfo::FilePrintTo;
    if (params.size() > 1) info.printerName = *params[1];
    if (params.size() > 2) info.driverName = *params[2];
    if (params.size() > 3) info.portName = *params[3];
  } else if (print) {
    info.shellCommand = CommandLineInfo::FilePrint;
  }
  return info;
}

}  // namespace jobcast
