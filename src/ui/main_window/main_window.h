#pragma once
// The main window (object name Form1): the chart region (pool labels and time axis, see
// ChartArea), the controls along the bottom, the hidden template labels and
// lblKvalita.
// The work is done by workbench::Controller; this class reads the controls for it,
// shows its boxes, and copies the chart's label states to the widgets when a
// handler ends or just before a box opens, never per run.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "ui/dialogs.h"
#include "ui/main_window/chart_area.h"
#include "ui/main_window/chart_view.h"
#include "ui/main_window/parts_panel.h"
#include "ui/main_window/request_runner.h"
#include "workbench/controller.h"
#include "workbench/view.h"

namespace ui {

class ComparisonWindow;
class ShopEditorWindow;

class MainWindow : public QWidget, public workbench::View {
  Q_OBJECT

 public:
  // The program works on the files in dir (its working folder).
  explicit MainWindow(std::filesystem::path dir, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Replaces the modal box (title "Rozvrh", text, OK); tests record instead.
  void set_message_box(ui::MessageBoxFn show) { message_box_ = std::move(show); }
  // Replaces the save dialog of "Uložit graf": gets the proposed file (in the
  // working folder), returns the chosen one or an empty string for cancel.
  void set_save_dialog(ui::PathDialogFn ask) { save_dialog_ = std::move(ask); }
  // Likewise for "Export" (a CSV file) and "PDF".
  void set_export_dialog(ui::PathDialogFn ask) { export_dialog_ = std::move(ask); }
  void set_pdf_dialog(ui::PathDialogFn ask) { pdf_dialog_ = std::move(ask); }
  // Replaces the print dialog of "Tisk": gets the painting of the pages and
  // runs it on the device the user chose, or not at all.
  using PrintFn = std::function<void(const std::function<void(QPagedPaintDevice&)>& paint)>;
  void set_printer(PrintFn print) { printer_ = std::move(print); }

  // The initialisation; runs by itself on the first activation of the window.
  void start();
  void method_chosen();
  void reset();
  void quit();
  void schedule();
  void restore_best();
  // "Porovnání": opens, or brings up, the non-modal comparison window.
  void open_comparison();
  ui::ComparisonWindow* comparison_window() const { return comparison_; }
  // "Uložit graf": the whole chart as a PNG image.
  void save_chart();
  // "Dílna": opens, or brings up, the shop editor on the working folder. A
  // save there reloads the shop as "Reset" does; "Nová dílna" moves the
  // working folder.
  void open_shop_editor();
  // Makes dir the working folder of this window, "Dílna" and "Porovnání",
  // and shows its shop (Controller::open_folder).
  void set_folder(const std::filesystem::path& dir);
  ui::ShopEditorWindow* shop_editor() const { return shop_editor_; }

  // "Export": the plan on screen as a CSV file.
  void export_csv();
  // "Tisk": the work list of every machine to a printer (Qt's print dialog).
  void print_work_lists();
  // "PDF": the same work lists as a PDF file.
  void save_work_lists_pdf();

  bool initialised() const { return initialised_; }
  workbench::Controller& controller() { return *controller_; }
  // A "Vše" request with "Sledovat" off runs here, off the window's thread.
  ui::RequestRunner& request() { return *request_; }
  const ui::ChartView& chart_view() const { return chart_area_->view(); }
  ui::ChartArea& chart_area() { return *chart_area_; }
  // Calls made on the chart's widgets and on lblKvalita since the window was
  // made (see ChartArea::widget_touches).
  int64_t label_touches() const { return chart_area_->widget_touches() + quality_touches_; }

  // workbench::View
  int method() const override;
  int criterion() const override;
  bool watching() const override;
  bool history() const override;
  int repetitions() const override;
  int selected_param() const override;
  void set_schedule_enabled(bool enabled) override;
  void show_message(std::string_view text) override;
  void show_error(const shop::IoError& error) override;

  QPushButton* btnKonec;
  QComboBox* cmbParam;
  QPushButton* btnRozvrh;
  QPushButton* btnReset;
  QSpinBox* SpinKolikrat;
  QPushButton* btnObnov;
  QPushButton* btnUlozGraf;
  QCheckBox* ckbDebug;
  QCheckBox* ckbHistory;
  QGroupBox* RdgMetoda;
  QGroupBox* rdgKrit;
  QLabel* lblKvalita;
  QPushButton* btnPorovnani;
  QPushButton* btnDilna;
  // The shop check of the last load: "Dílna: bez nálezů" or "Dílna: N
  // nálezů" in the strip under the controls; its hint, or a click, lists
  // the findings. It never opens a box.
  QLabel* lblDilna;
  // The working folder, beside lblDilna: "Adresář: /path".
  QLabel* lblAdresar;
  // The plan on screen: the parts table beside the chart, its toggle, the
  // chart's zoom, and what goes to the shop floor.
  ui::PartsPanel* partsPanel;
  QPushButton* btnDily;
  QPushButton* btnZoomOut;
  QPushButton* btnZoomIn;
  QPushButton* btnCelyRozvrh;
  QPushButton* btnExport;
  QPushButton* btnTisk;
  QPushButton* btnPdf;

 protected:
  bool event(QEvent* event) override;
  // "Konec" and the window's close button: unsaved edits of "Dílna" are
  // settled first (Uložit / Zahodit / Zrušit); "Zrušit" keeps the program.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The chart takes the room the window gains; the controls keep their
  // distance from the bottom edge.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void first_activation();
  // Runs a handler's steps under the busy cursor, then brings widgets up to date.
  void run(const std::function<void()>& steps);
  void sync();
  // Syncs the widgets, lifts the busy cursor and shows the box.
  void present(const QString& text);
  // lblAdresar's text, and its place after the findings line.
  void show_folder();
  // The plan controls, made after the window's own ones.
  void make_plan_controls();
  void place_regions();
  void sync_plan();

  std::unique_ptr<workbench::Controller> controller_;
  std::unique_ptr<ui::RequestRunner> request_;  // goes before the controller
  ui::ChartArea* chart_area_;
  QButtonGroup* methodGroup_;
  QButtonGroup* criterionGroup_;
  ui::MessageBoxFn message_box_;
  ui::PathDialogFn save_dialog_;
  ui::PathDialogFn export_dialog_;
  ui::PathDialogFn pdf_dialog_;
  PrintFn printer_;
  uint64_t plan_seen_ = ~uint64_t{0};
  // Controls along the bottom edge with their place in the first window size.
  std::vector<std::pair<QWidget*, QRect>> bottom_;
  uint64_t quality_seen_ = ~uint64_t{0};
  uint64_t shop_check_seen_ = 0;
  int64_t quality_touches_ = 0;
  // Copies of the checked item of RdgMetoda and rdgKrit and of the two check
  // boxes, kept up to date by their signals.
  int method_ = 0;
  int criterion_ = 0;
  bool watching_ = false;
  bool history_ = false;
  bool initialised_ = false;
  int busy_ = 0;
  ui::ComparisonWindow* comparison_ = nullptr;   // a child window, made on first use
  ui::ShopEditorWindow* shop_editor_ = nullptr;  // likewise
};

}  // namespace ui
