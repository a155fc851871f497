/*
 * Turns the plan on screen into things for the shop floor. write_plan_csv and the PDF path both
 * produce their bytes whole before they reach a file. paint_work_lists lays out every machine's
 * work list on any paged device, so the printer and the PDF share one layout. work_lists_pdf runs
 * it into an in-memory A4 writer. with_suffix completes a name typed into a save dialog.
 */
#include "ui/main_window/plan_output.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "plan/csv_export.h"
#include "shop/file_io.h"

namespace ui {

void write_plan_csv(const plan::Figures& figures, const QString& path) {
  // The whole CSV is built as one string before any file is touched. The path is encoded to local
  // file-name bytes for std::filesystem.
  const std::string csv = plan::csv_of(figures);
  const QByteArray target = QFile::encodeName(path);
  shop::replace_file(std::filesystem::path(target.toStdString()), csv, target.toStdString());
}

QString with_suffix(const QString& path, const QString& suffix) {
  const QFileInfo file(path);
  // An empty path stays empty, so a cancel passes through. Any dot in the file name counts as a
  // suffix: "rozvrh" becomes "rozvrh.csv", while "rozvrh.v2" stays as it is. A path naming an
  // existing folder is also returned unchanged.
  if (path.isEmpty() || file.fileName().contains(QLatin1Char('.')) || file.isDir()) return path;
  return path + QLatin1Char('.') + suffix;
}

int paint_work_lists(QPagedPaintDevice& device, const std::vector<plan::WorkList>& lists,
                     const PrintHeader& header) {
  QPainter painter(&device);
  // A painter that failed to begin on the device paints nothing and reports 0 pages.
  if (!painter.isActive()) return 0;
  const QRect page = painter.viewport();
  // Sizes in device pixels, from the page: the same look on a printer and a PDF.
  const int unit = std::max(1, page.height() / 60);  // one table line
  QFont body(QStringLiteral("DejaVu Sans"));
  body.setPixelSize(unit * 6 / 10);
  QFont title = body;
  title.setPixelSize(unit);
  title.setBold(true);
  const int columns[] = {0, page.width() / 6, page.width() * 2 / 6, page.width() * 3 / 6,
                         page.width() * 4 / 6};
  const QString names[] = {QStringLiteral("Díl"), QStringLiteral("Operace"),
                           QStringLiteral("Začátek"), QStringLiteral("Konec"),
                           QStringLiteral("Trvání")};

  int pages = 0;
  for (std::size_t m = 0; m < lists.size(); ++m) {
    const plan::WorkList& list = lists[m];
    std::size_t row = 0;
    bool first = true;
    // A machine without work gets its page too, saying so.
    while (first || row < list.rows.size()) {
      // The device starts with one page, so a new page is opened before every page but the first.
      if (pages > 0) device.newPage();
      ++pages;
      int y = 0;
      painter.setFont(title);
      const QString machine =
          QString::fromUtf8(list.machine.data(), static_cast<qsizetype>(list.machine.size()));
      painter.drawText(QRect(0, y, page.width(), unit * 3 / 2), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("Pracovní list stroje %1%2")
                           .arg(machine, first ? QString() : QStringLiteral(" (pokračování)")));
      y += unit * 2;
      painter.setFont(body);
      for (const QString& line : {header.folder, header.date, header.score}) {
        painter.drawText(QRect(0, y, page.width(), unit), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += unit;
      }
      y += unit / 2;
      QFont bold = body;
      bold.setBold(true);
      painter.setFont(bold);
      for (int c = 0; c < 5; ++c) {
        painter.drawText(QRect(columns[c], y, page.width() / 6, unit),
                         Qt::AlignLeft | Qt::AlignVCenter, names[c]);
      }
      y += unit;
      painter.drawLine(0, y, page.width(), y);
      painter.setFont(body);
      if (list.rows.empty()) {
        painter.drawText(QRect(0, y, page.width(), unit), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Žádná operace."));
      }
      const std::size_t before = row;
      // A row is drawn only while there is room for it plus one spare line above the page bottom.
      for (; row < list.rows.size() && y + 2 * unit <= page.height(); ++row) {
        const plan::WorkRow& r = list.rows[row];
        const QString cells[] = {
            QString::fromUtf8(r.part.data(), static_cast<qsizetype>(r.part.size())),
            QString::fromUtf8(r.operation.data(), static_cast<qsizetype>(r.operation.size())) +
                (r.unfinished ? QStringLiteral(" (nedokončena)") : QString()),
            QString::number(r.start), QString::number(r.end), QString::number(r.duration)};
        for (int c = 0; c < 5; ++c) {
          painter.drawText(QRect(columns[c], y, c == 1 ? page.width() / 3 : page.width() / 6, unit),
                           Qt::AlignLeft | Qt::AlignVCenter, cells[c]);
        }
        y += unit;
      }
      first = false;
      // If not even one row fits on a fresh page, the loop moves on to the next machine. The rest
      // of this machine's rows are then left out.
      if (row == before && row < list.rows.size()) break;  // a page too small for any row
    }
  }
  return pages;
}

QByteArray work_lists_pdf(const std::vector<plan::WorkList>& lists, const PrintHeader& header) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setTitle(QStringLiteral("Pracovní listy strojů"));
    writer.setCreator(QStringLiteral("vestra"));
    paint_work_lists(writer, lists, header);
  }
  return bytes;
}

}  // namespace ui
