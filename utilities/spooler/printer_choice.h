// The printer Jobcast sends to: the one the user chose (or restored from the
// profile), otherwise the system's default queue. Its text joins the driver, device
// and port names with commas, as it is shown and kept in the profile.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/spool/spooler.h"

namespace jobcast {

struct PrinterNames {
  std::string driver;
  std::string device;  // the queue's name
  std::string port;

  bool operator==(const PrinterNames&) const = default;
};

PrinterNames printer_names(const spool::QueueInfo& queue);

// "driver,device,port"; empty when there is no printer.
std::string printer_text(const std::optional<PrinterNames>& names);

// The names of a saved printer text: the device stands between the first comma and
// the next one, the port behind that, and at least one character of port is needed.
std::optional<PrinterNames> parse_printer_text(std::string_view text);

class PrinterChoice {
 public:
  // Start-up: a saved text whose device is a queue of the spooler becomes the
  // selection (with the queue's current driver and port); anything else is dropped
  // and the system's default stays in force. Returns whether it was taken.
  bool Restore(std::string_view savedText, spool::Spooler& spooler);

  void Select(const PrinterNames& names) { selection_ = names; }
  const std::optional<PrinterNames>& selection() const { return selection_; }

  // The printer an output goes to: the selection, else the spooler's default queue.
  std::optional<PrinterNames> GetPrinterDefaults(spool::Spooler& spooler) const;

 private:
  std::optional<PrinterNames> selection_;
};

}  // namespace jobcast
