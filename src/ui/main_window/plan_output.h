#pragma once
// The plan on screen handed to the shop floor: the CSV export written
// through the shop's file layer, and the work list of every machine painted
// on pages (a printer, or a PDF made with QPdfWriter). The rows and lists
// themselves come from plan/ without Qt.

#include <QPagedPaintDevice>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "plan/figures.h"
#include "plan/work_lists.h"

namespace ui {

// Writes the CSV to path whole or not at all; throws shop::IoError (the file
// and the system's reason) when it failed.
void write_plan_csv(const plan::Figures& figures, const QString& path);

struct PrintHeader {
  QString folder;  // the shop's folder
  QString date;
  QString score;  // "Skóre plánu: 123 (lineární)"
};

// One page or more per machine: a title with the machine, the header lines,
// then its operations in start order (part, operation, start, end,
// duration). Returns the number of pages.
int paint_work_lists(QPagedPaintDevice& device, const std::vector<plan::WorkList>& lists,
                     const PrintHeader& header);

// The work lists as PDF bytes (QPdfWriter on A4), for a file written whole.
QByteArray work_lists_pdf(const std::vector<plan::WorkList>& lists, const PrintHeader& header);

// A modal save dialog for one kind of file, starting at `proposed`; "" when
// cancelled.
QString ask_save_path(QWidget* parent, const QString& title, const QString& filter,
                      const QString& suffix, const QString& proposed);

// path with `suffix` added when its file name has none.
QString with_suffix(const QString& path, const QString& suffix);

}  // namespace ui
