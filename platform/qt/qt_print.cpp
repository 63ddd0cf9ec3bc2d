// Printing a picture through Qt's print dialog and print preview.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "platform/qt/qt_backend.h"
#include "platform/ui/view_window.h"

namespace qtui {
namespace {

void paint_picture(QPrinter* printer, const QImage& image) {
  QPainter painter(printer);
  const QRect page = painter.viewport();
  QSize size = image.size();
  size.scale(page.size(), Qt::KeepAspectRatio);
  const QRect target((page.width() - size.width()) / 2, (page.height() - size.height()) / 2, size.width(),
                     size.height());
  painter.drawImage(target, image);
}

}  // namespace

bool QtBackend::print_picture(const ui::PrintPicture& picture, bool preview) {
  const QImage image =
      QImage(picture.rgba.data(), picture.width, picture.height, picture.width * 4, QImage::Format_RGBA8888).copy();
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromStdString(picture.title));
  if (!picture.printer.empty()) printer.setPrinterName(QString::fromStdString(picture.printer));
  printer.setPageOrientation(picture.width > picture.height ? QPageLayout::Landscape : QPageLayout::Portrait);
  QWidget* parent = QApplication::activeWindow();
  if (preview) {
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&image](QPrinter* p) { paint_picture(p, image); });
    return dialog.exec() == QDialog::Accepted;
  }
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  paint_picture(&printer, image);
  return true;
}

}  // namespace qtui
