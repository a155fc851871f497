// The real window under the offscreen platform: its controls, start-up, the
// widget sync of the chart, boxes and errors. Boxes are recorded, not shown.
#include "ui/form1.h"

#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

// Drives TForm1 from a copy of the sample shop in a temporary folder. Every box the form raises is
// recorded in boxes_, and a test can also inspect the window at the moment a box opens.
class Form1Test : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TForm1> form_;
  QStringList boxes_;
  // Called with each box's text before it is recorded, while the box is open; init clears it so
  // only the test that sets it sees boxes this way.
  std::function<void(const QString&)> on_box_;

  fs::path dir() const { return fs::path(dir_->path().toStdString()); }
  // Gives "<missing>" when the file cannot be opened, so an absent file compares like any other
  // contents.
  QByteArray read(const char* name) const {
    QFile file(dir_->filePath(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll();
  }
  // Pool labels are named by slot padded to three digits: slot 97 is "Label097".
  QLabel* pool_label(int slot) const {
    return form_->findChild<QLabel*>(QStringLiteral("Label%1").arg(slot, 3, 10, QLatin1Char('0')));
  }
  // A real mouse click, 6 px from the left edge at half height, rather than setting the button, so
  // the form's own click handling runs.
  void select_method(int item) {
    auto* radio = form_->findChild<QRadioButton*>(QStringLiteral("RdgMetoda%1").arg(item));
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
  }

 private Q_SLOTS:
  // The shop is copied so that files the form writes, such as rozvrh.prn and Operace.opt, land in
  // the temporary folder. The box handler is installed before show, so boxes raised during
  // start-up are recorded too.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    fs::copy(SAMPLE_SHOP, dir(), fs::copy_options::recursive);
    fs::create_directories(dir() / "vysl");
    form_ = std::make_unique<TForm1>(dir());
    boxes_.clear();
    on_box_ = nullptr;
    form_->set_message_box([this](const QString& text) {
      if (on_box_) on_box_(text);
      boxes_ << text;
    });
    form_->show();
    QTRY_VERIFY(form_->initialised());
  }
  // The form is destroyed first, while its folder still exists.
  void cleanup() {
    form_.reset();
    dir_.reset();
  }

  // Start-up writes the header of rozvrh.prn and shows pool slots up to 97, leaving 98 hidden.
  void windowAndStartUp() {
    QCOMPARE(form_->metaObject()->className(), "TForm1");
    QCOMPARE(form_->objectName(), QStringLiteral("Form1"));
    QCOMPARE(form_->windowTitle(), QStringLiteral("Rozvrh"));
    QCOMPARE(form_->size(), QSize(1036, 780));
    QCOMPARE(form_->pos(), QPoint(-3, 0));
    QCOMPARE(form_->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(read("rozvrh.prn"), QByteArray("Rozvrh\r\n======\r\n"));
    QVERIFY(boxes_.isEmpty());
    QVERIFY(!form_->lblKvalita->isVisible());
    QVERIFY(pool_label(97)->isVisible());
    QVERIFY(!pool_label(98)->isVisible());
    QCOMPARE(pool_label(1)->toolTip(), QStringLiteral("Termín 062"));
    QCOMPARE(pool_label(2)->toolTip(), QStringLiteral("Interval rozvržení D01"));
    QCOMPARE(pool_label(62)->text(), QStringLiteral("FRE-01   "));
    QVERIFY(pool_label(62)->font().bold());

    // Later activations leave the initialisation alone.
    QFile::remove(dir_->filePath(QStringLiteral("rozvrh.prn")));
    // An activation, a hide and a show, with a short wait for queued events, must not run start-up
    // again: rozvrh.prn stays missing.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form_.get(), &activate);
    form_->hide();
    form_->show();
    QTest::qWait(20);
    QCOMPARE(read("rozvrh.prn"), QByteArray("<missing>"));
  }

  // One row per control: object name, geometry, caption and enabled state. SpinKolikrat starts
  // disabled and is enabled only by the "Náhodně" method, as the radio test shows.
  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    auto row = [](const char* name, QRect rect, const QString& caption, bool enabled) {
      QTest::newRow(name) << QString(QLatin1String(name)) << rect << caption << enabled;
    };
    row("btnKonec", {648, 655, 81, 33}, QStringLiteral("Konec"), true);
    row("cmbParam", {345, 657, 76, 21}, QStringLiteral("Vše"), true);
    row("btnRozvrh", {552, 655, 80, 33}, QStringLiteral("Rozvrhnout"), true);
    row("btnReset", {12, 654, 94, 35}, QStringLiteral("Reset"), true);
    row("SpinKolikrat", {215, 699, 59, 22}, QStringLiteral("1"), false);
    row("btnObnov", {464, 655, 80, 33}, QStringLiteral("Obnovit optimální"), true);
    row("ckbDebug", {345, 684, 72, 20}, QStringLiteral("Sledovat"), true);
    row("ckbHistory", {345, 710, 72, 20}, QStringLiteral("Historie"), true);
    row("RdgMetoda", {112, 656, 97, 65}, QStringLiteral("Metoda"), true);
    row("rdgKrit", {215, 659, 97, 41}, QStringLiteral("Kritérium"), true);
  }
  // The caption is read from whichever widget type matches: button text, combo text, spin text or
  // group title; a widget of no such type gives an empty caption and fails the compare.
  void controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    auto* widget = form_->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->isEnabled(), enabled);
    QVERIFY(widget->isVisible());
    QString text;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) text = combo->currentText();
    if (auto* spin = qobject_cast<QSpinBox*>(widget)) text = spin->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) text = group->title();
    QCOMPARE(text, caption);
  }

  void itemsAndTabOrder() {
    // Item 0 is "Vše", followed by D01 to D10 at items 1 to 10.
    QCOMPARE(form_->cmbParam->count(), 11);
    QVERIFY(form_->cmbParam->isEditable());
    QCOMPARE(form_->cmbParam->itemText(1), QStringLiteral("D01"));
    QCOMPARE(form_->cmbParam->itemText(10), QStringLiteral("D10"));
    QCOMPARE(form_->SpinKolikrat->minimum(), 1);
    QCOMPARE(form_->SpinKolikrat->maximum(), 50000);
    QCOMPARE(form_->SpinKolikrat->singleStep(), 10);
    QVERIFY(!form_->ckbDebug->isChecked());
    QVERIFY(!form_->ckbHistory->isChecked());

    const QStringList expected = {
        QStringLiteral("btnKonec"),   QStringLiteral("cmbParam"),     QStringLiteral("btnRozvrh"),
        QStringLiteral("btnReset"),   QStringLiteral("SpinKolikrat"), QStringLiteral("btnObnov"),
        QStringLiteral("ckbDebug"),   QStringLiteral("ckbHistory"),   QStringLiteral("RdgMetoda0"),
        QStringLiteral("RdgMetoda1"), QStringLiteral("RdgMetoda2"),   QStringLiteral("RdgMetoda3"),
        QStringLiteral("rdgKrit0"),   QStringLiteral("rdgKrit1")};
    // Walks the focus chain from btnKonec, collecting the expected names in the order first
    // reached and skipping all other widgets. The 1000-step cap ends the walk if the chain never
    // reaches every name.
    QStringList chain;
    QWidget* widget = form_->btnKonec;
    for (int i = 0; i < 1000 && chain.size() < expected.size(); ++i) {
      if (expected.contains(widget->objectName()) && !chain.contains(widget->objectName())) {
        chain << widget->objectName();
      }
      widget = widget->nextInFocusChain();
    }
    QCOMPARE(chain, expected);
  }

  void radioItemsStackInsideTheirGroupsAndAnswerClicks() {
    const QStringList methods = {QStringLiteral("Termín"), QStringLiteral("Nejkratší"),
                                 QStringLiteral("Nejdelší"), QStringLiteral("Náhodně")};
    int lastTop = -1;
    // Each radio lies inside its group box, sits strictly lower than the one before it, and only
    // the first starts checked.
    for (int i = 0; i < 4; ++i) {
      auto* radio = form_->findChild<QRadioButton*>(QStringLiteral("RdgMetoda%1").arg(i));
      QVERIFY(radio && radio->isVisible());
      QCOMPARE(radio->text(), methods[i]);
      QVERIFY(QRect(QPoint(0, 0), form_->RdgMetoda->size()).contains(radio->geometry()));
      QVERIFY(radio->y() > lastTop);
      lastTop = radio->y();
      QCOMPARE(radio->isChecked(), i == 0);
    }
    QCOMPARE(form_->method(), 0);
    QCOMPARE(form_->criterion(), 0);

    // "Náhodně" enables the spin edit, "Nejkratší" disables it again; its
    // value stays.
    select_method(3);
    QCOMPARE(form_->method(), 3);
    QVERIFY(form_->SpinKolikrat->isEnabled());
    form_->SpinKolikrat->setValue(31);
    select_method(1);
    QCOMPARE(form_->method(), 1);
    QVERIFY(!form_->SpinKolikrat->isEnabled());
    QCOMPARE(form_->SpinKolikrat->value(), 31);

    auto* quadratic = form_->findChild<QRadioButton*>(QStringLiteral("rdgKrit1"));
    QVERIFY(QRect(QPoint(0, 0), form_->rdgKrit->size()).contains(quadratic->geometry()));
    QTest::mouseClick(quadratic, Qt::LeftButton, {}, QPoint(6, quadratic->height() / 2));
    QCOMPARE(form_->criterion(), 1);
  }

  void fixedAndTemplateLabels() {
    // Eighteen ticks, every 8 units from 0 to 136: t = 8 is lblCi008 at (164, 16).
    for (int t = 0; t <= 136; t += 8) {
      auto* tick =
          form_->findChild<QLabel*>(QStringLiteral("lblCi%1").arg(t, 3, 10, QLatin1Char('0')));
      QVERIFY(tick && tick->isVisible());
      QCOMPARE(tick->text(), QString::number(t));
      QCOMPARE(tick->pos(), QPoint(100 + 8 * t, 16));
      QCOMPARE(tick->height(), 13);
      QCOMPARE(tick->palette().color(QPalette::WindowText), QColor(Qt::red));
    }
    // Gives the fill only for a label that exists and is hidden, and an invalid colour otherwise,
    // so a missing or shown template fails the compare.
    auto fill = [this](const char* name) {
      auto* label = form_->findChild<QLabel*>(QLatin1String(name));
      return label && !label->isVisible() ? label->palette().color(QPalette::Window) : QColor();
    };
    QCOMPARE(fill("lblStroj"), QColor(0xFF, 0x80, 0x00));
    QVERIFY(form_->findChild<QLabel*>(QStringLiteral("lblStroj"))->font().bold());
    QCOMPARE(fill("lblKapac"), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(fill("lblD01"), QColor(0xFF, 0x00, 0x00));
    QCOMPARE(fill("lblD10"), QColor(0x80, 0x80, 0xFF));
    QCOMPARE(form_->findChild<QLabel*>(QStringLiteral("lblD10"))->text(), QStringLiteral("D10"));
    QCOMPARE(form_->lblKvalita->palette().color(QPalette::Window), QColor(0x80, 0xFF, 0xFF));
    QCOMPARE(form_->lblKvalita->font().pixelSize(), 20);
  }

  // The widgets are brought up to date once per request, however many runs it
  // makes, and then show exactly the chart's states.
  void requestSyncsWidgetsOnceWhateverTheRuns() {
    // With 3 and then 30 runs the sync count rises by exactly one per request. Reset re-enables
    // the button after each request.
    select_method(3);
    for (int runs : {3, 30}) {
      form_->SpinKolikrat->setValue(runs);
      const int syncs = form_->chart_view().sync_count();
      const int64_t updates = form_->chart_view().label_updates();
      QTest::mouseClick(form_->btnRozvrh, Qt::LeftButton);
      QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0)));
      QCOMPARE(form_->chart_view().sync_count(), syncs + 1);
      QVERIFY(form_->chart_view().label_updates() - updates <= 200);
      QVERIFY(!form_->btnRozvrh->isEnabled());
      QTest::mouseClick(form_->btnReset, Qt::LeftButton);
      QVERIFY(form_->btnRozvrh->isEnabled());
    }
    // A third request with the 30 runs still set, whose result the checks below compare with the
    // pool.
    QTest::mouseClick(form_->btnRozvrh, Qt::LeftButton);
    QVERIFY(form_->lblKvalita->isVisible());
    QVERIFY(form_->lblKvalita->text().startsWith(QStringLiteral("Kvalita rozvrhu: ")));
    QVERIFY(form_->lblKvalita->toolTip().startsWith(QStringLiteral("Nejlepší pokus: ")));
    QCOMPARE(form_->lblKvalita->height(), 20);
    QVERIFY(form_->lblKvalita->width() >= form_->lblKvalita->sizeHint().width());

    const chart::LabelPool& pool = form_->controller().pool();
    int bars = 0;
    // Each slot's label must match its pool state: visibility, geometry with a negative width
    // shown as 0, and fill compared without the alpha byte.
    for (int slot = 1; slot <= chart::LabelPool::kSlots; ++slot) {
      const chart::LabelState& state = pool.state(slot);
      QLabel* label = pool_label(slot);
      QCOMPARE(label->isVisibleTo(form_.get()), state.visible);
      if (!state.visible) continue;
      QCOMPARE(label->geometry(),
               QRect(state.left, state.top, std::max(state.width, 0), state.height));
      QCOMPARE(label->palette().color(QPalette::Window).rgb() & 0xFFFFFF, state.fill);
      // Only operation bars with a width whose centre lies inside the window are hit-tested; more
      // than 30 of them must be found.
      if (state.kind == chart::ElementKind::kScheduledOperation && state.width > 0 &&
          form_->rect().contains(label->geometry().center())) {
        // The bar lies inside its machine's capacity bar and must be on top.
        QCOMPARE(form_->childAt(label->geometry().center()), label);
        ++bars;
      }
    }
    QVERIFY(bars > 30);
  }

  void boxesOpenOnUpToDateWidgets() {
    // Sets up the Operace.opt that btnObnov reads below.
    QTest::mouseClick(form_->btnRozvrh, Qt::LeftButton);  // saves Operace.opt
    QVERIFY(boxes_.isEmpty());
    form_->ckbDebug->setChecked(true);
    int seen = 0;
    // "Zobrazena operace " is 18 characters, so left(20) also takes the two-digit number. At each
    // box, slot 97 + n must already be visible and no busy cursor may be left set.
    on_box_ = [&](const QString& text) {
      ++seen;
      // Box n follows the drawing of operation n into slot 97 + n.
      QCOMPARE(text.left(20),
               QStringLiteral("Zobrazena operace %1").arg(seen, 2, 10, QLatin1Char('0')));
      QVERIFY(pool_label(97 + seen)->isVisibleTo(form_.get()));
      QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    };
    QTest::mouseClick(form_->btnObnov, Qt::LeftButton);
    // One box per operation of the sample shop.
    QCOMPARE(seen, 41);
    QVERIFY(!form_->lblKvalita->isVisible());
    QVERIFY(!form_->btnRozvrh->isEnabled());  // restore leaves the button alone
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
  }

  void partRequestsAndTheirBox() {
    // Item 4 is D04, so the request covers that part alone; asking again for the same part raises
    // the box below.
    form_->cmbParam->setCurrentIndex(4);
    QTest::mouseClick(form_->btnRozvrh, Qt::LeftButton);
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(form_->controller().shop().parts[4].nextOp()[0], '0');
    form_->btnRozvrhClick();  // the button is disabled; call the handler itself
    QCOMPARE(boxes_, QStringList{QStringLiteral("Díl je již rozvržen")});

    // Typed text that names no item schedules nothing.
    form_->cmbParam->setEditText(QStringLiteral("D11"));
    // An unknown name gives -1, while "d05" is matched to item 5 despite its lower case.
    QCOMPARE(form_->selected_param(), -1);
    form_->cmbParam->setEditText(QStringLiteral("d05"));
    QCOMPARE(form_->selected_param(), 5);
  }

  void errorsShowFileAndReasonAndLeaveTheButtonDisabled() {
    // Without rozvrh.prn the request fails with the file name and the system's text, in English
    // because main sets LC_ALL=C. The button stays disabled until Reset.
    QFile::remove(dir_->filePath(QStringLiteral("rozvrh.prn")));
    QTest::mouseClick(form_->btnRozvrh, Qt::LeftButton);
    QCOMPARE(boxes_, QStringList{QStringLiteral("rozvrh.prn: No such file or directory")});
    QVERIFY(!form_->btnRozvrh->isEnabled());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QTest::mouseClick(form_->btnReset, Qt::LeftButton);
    QVERIFY(form_->btnRozvrh->isEnabled());
  }

  void chartViewStacksScheduledBarsOnTopAndCopiesOnlyChanges() {
    // A ChartView with its own pool, outside the form. Slot 1 holds a bar declared before the
    // capacity bar in slot 2, and the point (120, 49) lies inside both, yet the bar must be the
    // widget found there.
    QWidget parent;
    parent.resize(400, 300);
    ui::ChartView view(&parent);
    chart::LabelPool pool;
    using chart::ElementKind;
    // A scheduled bar in a lower slot than the capacity bar around it.
    pool.label(pool.take_label()) = {.left = 100,
                                     .top = 43,
                                     .width = 40,
                                     .height = 12,
                                     .fill = 0xFF0000,
                                     .visible = true,
                                     .hint_on = true,
                                     .caption = "",
                                     .hint = "D01.1/FRE/000-005/05",
                                     .kind = ElementKind::kScheduledOperation};
    pool.label(pool.take_label()) = {.left = 100,
                                     .top = 40,
                                     .width = 200,
                                     .height = 20,
                                     .fill = 0xC0C0C0,
                                     .visible = true,
                                     .caption = "",
                                     .hint = "",
                                     .kind = ElementKind::kCapacity};
    parent.show();
    // sync returns how many labels it changed: both at first, then none.
    QCOMPARE(view.sync(pool), 2);
    QCOMPARE(parent.childAt(120, 49), view.label(1));
    QCOMPARE(view.label(1)->toolTip(), QStringLiteral("D01.1/FRE/000-005/05"));
    QCOMPARE(view.sync(pool), 0);
    // Writing the same values counts as no change, so sync compares values rather than counting
    // writes.
    pool.label(2);  // written, but the same
    QCOMPARE(view.sync(pool), 0);
    // A width of -8 is one change; the label is shown with width 0 and stays visible.
    pool.label(2).width = -8;  // an end before its start
    QCOMPARE(view.sync(pool), 1);
    QCOMPARE(view.label(2)->width(), 0);
    QVERIFY(view.label(2)->isVisible());
  }

  void konecClosesTheWindow() {
    QTest::mouseClick(form_->btnKonec, Qt::LeftButton);
    QVERIFY(!form_->isVisible());
  }
};

// The platform and locale are set before QApplication is constructed, so a hand-written main is
// used instead of QTEST_MAIN.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("LC_ALL", "C");  // system error texts in English
  QApplication app(argc, argv);
  Form1Test test;
  return QTest::qExec(&test, argc, argv);
}

#include "form1_test.moc"
