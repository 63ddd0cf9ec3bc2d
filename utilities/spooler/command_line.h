// Jobcast's command line: a file name, optionally with "/p" (output it and close) or
// "/pt" (the same, followed by a printer, driver and port that are not used: the
// output goes to the saved printer). Flags may also start with '-' and match without
// regard to case. Since paths start with '/', only the known flags are flags; every
// other argument is a parameter.
#pragma once

#include <string>
#include <vector>

namespace jobcast {

struct CommandLineInfo {
  enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo };
  ShellCommand shellCommand = FileNew;
  std::string fileName;
  std::string printerName;
  std::string driverName;
  std::string portName;

  bool prints() const { return shellCommand == FilePrint || shellCommand == FilePrintTo; }
};

// The arguments behind the program's own name.
CommandLineInfo ParseCommandLine(const std::vector<std::string>& args);

}  // namespace jobcast
