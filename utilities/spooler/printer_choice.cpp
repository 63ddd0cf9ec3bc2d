/*
 * Converts between a queue, its three names and the comma-joined text, and decides which printer
 * is in force. Restore looks the saved device up among the present queues, and GetPrinterDefaults
 * falls back to the system's queue while nothing is selected.
 */
#include "utilities/spooler/printer_choice.h"

namespace jobcast {

PrinterNames printer_names(const spool::QueueInfo& queue) { return {queue.driver, queue.name, queue.port}; }

std::string printer_text(const std::optional<PrinterNames>& names) {
  if (!names) return {};
  return names->driver + "," + names->device + "," + names->port;
}

std::optional<PrinterNames> parse_printer_text(std::string_view text) {
  const std::size_t first = text.find(',');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = text.find(',', first + 1);
  // "D,Q,P" gives the three names, and "D,Q," is refused for its empty port. Further commas stay
  // in the port: "D,Q,P,R" gives "P,R".
  if (second == std::string_view::npos || second + 1 >= text.size()) return std::nullopt;
  return PrinterNames{std::string(text.substr(0, first)), std::string(text.substr(first + 1, second - first - 1)),
                      std::string(text.substr(second + 1))};
}

bool PrinterChoice::Restore(std::string_view savedText, spool::Spooler& spooler) {
  const std::optional<PrinterNames> saved = parse_printer_text(savedText);
  if (!saved || saved->device.empty()) return false;
  const std::optional<spool::QueueInfo> queue = spool::find_queue(spooler.queues(), saved->device);
  if (!queue) return false;
  // Taken from the queue found, since the saved driver or port may be out of date.
  selection_ = printer_names(*queue);
  return true;
}

std::optional<PrinterNames> PrinterChoice::GetPrinterDefaults(spool::Spooler& spooler) const {
  if (selection_) return selection_;
  const std::optional<spool::QueueInfo> queue = spooler.default_queue();
  if (!queue) return std::nullopt;
  return printer_names(*queue);
}

}  // namespace jobcast
