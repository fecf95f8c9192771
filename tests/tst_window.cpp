// The combat sheet window: start-up, controls, the spin field, display rules, the log pane
// and the error dialog, driven through the real widgets.
#include "ErrorDialog.h"
#include "Failure.h"
#include "LogPane.h"
#include "PowerNames.h"
#include "PowerSelector.h"
#include "RadioGroup.h"
#include "RatingTableFile.h"
#include "SheetFixture.h"
#include "SpinField.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QByteArray oneRow = "Sword, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10\r\n"_ba;

// The named control that has the keyboard focus: a spin field for its text box, a radio
// group for its buttons.
QString focusedName()
{
    QWidget* widget = QApplication::focusWidget();
    while (widget && widget->objectName().isEmpty())
        widget = widget->parentWidget();
    return widget ? widget->objectName() : QString();
}

// Calls back on every timer event an object receives, before the object handles it.
class TimerSpy : public QObject {
public:
    TimerSpy(QObject* watched, std::function<void()> onTick)
        : m_onTick(std::move(onTick))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            m_onTick();
        return false;
    }

private:
    std::function<void()> m_onTick;
};

} // namespace

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void startUpState();
    void tabOrder();
    void keyFilter();
    void clampOnFocusLoss_data();
    void clampOnFocusLoss();
    void arrowsAndKeysStep();
    void heldArrowRepeats();
    void displayRules();
    void judgementRule();
    void pickingAPower_data();
    void pickingAPower();
    void selectorRule();
    void openListFitsItsNames_data();
    void openListFitsItsNames();
    void logAppendAfterUserTyped();
    void scrollBarRule();
    void scrollBarCountsWrappedLines();
    void startUpFailures_data();
    void startUpFailures();
    void errorDialogPeriodRule_data();
    void errorDialogPeriodRule();
    void titleRule_data();
    void titleRule();
};

void TestWindow::startUpState()
{
    SheetFixture sheet(oneRow);
    TForm1& form = sheet.form();
    QCOMPARE(form.windowTitle(), u"Form1"_s);
    QVERIFY(sheet.dialogs().isEmpty());

    // The designed position (192, 107) where the 696-pixel outer width fits the screen; the
    // offscreen screen, 800 pixels wide, is too narrow: the sheet moves left just enough.
    const int screenRight = form.screen()->availableGeometry().right() + 1;
    QCOMPARE(form.pos(), QPoint(std::min(192, screenRight - 696), 107));

    // Every control lies whole inside the client area.
    for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(form.rect().contains(child->geometry()), qPrintable(child->objectName()));
    QCOMPARE(sheet.field(Field::SpinEdit20)->geometry(), QRect(136, 424, 57, 21));
    QCOMPARE(sheet.control<QPushButton>("Button4")->geometry(), QRect(584, 232, 75, 25));
    QCOMPARE(sheet.control<LogPane>("Memo1")->geometry(), QRect(40, 168, 305, 121));

    const QList<std::pair<Field, QString>> defaults = {
        {Field::SpinEdit1, u"1"_s},   {Field::SpinEdit8, u"10"_s},  {Field::SpinEdit11, u"10"_s},
        {Field::SpinEdit12, u"1"_s},  {Field::SpinEdit20, u"20"_s}, {Field::SpinEdit23, u"10"_s},
        {Field::SpinEdit24, u"20"_s}, {Field::SpinEdit3, u"0"_s},   {Field::SpinEdit17, u"0"_s}};
    for (const auto& [field, text] : defaults)
        QCOMPARE(sheet.field(field)->text(), text);
    QCOMPARE(sheet.control<QLineEdit>("Edit1")->text(), u"7"_s);
    QCOMPARE(sheet.control<QLineEdit>("Edit2")->text(), u"1"_s);
    QCOMPARE(sheet.control<QLineEdit>("Edit3")->text(), u"7"_s);
    QCOMPARE(sheet.control<QLineEdit>("Edit4")->text(), u"0"_s);

    QVERIFY(!sheet.control<QPushButton>("Button1")->isEnabled());
    QVERIFY(sheet.control<QLabel>("Label16")->isVisible());
    QCOMPARE(sheet.control<QLabel>("Label16")->text(), u"威力を選択してください。"_s);
    QCOMPARE(sheet.control<RadioGroup>("RadioGroup1")->itemIndex(), 1);
    QCOMPARE(sheet.control<RadioGroup>("RadioGroup2")->itemIndex(), 0);
    QVERIFY(!sheet.control<RadioGroup>("RadioGroup2")->isEnabled());
    QVERIFY(sheet.control<QCheckBox>("CheckBox1")->isChecked());
    QVERIFY(sheet.control<QCheckBox>("CheckBox2")->isChecked());
    QVERIFY(sheet.logText().isEmpty());

    auto* selector = sheet.control<PowerSelector>("ComboBox1");
    QCOMPARE(selector->count(), 1);
    QCOMPARE(selector->itemText(0), u"Sword"_s);
    QCOMPARE(selector->currentIndex(), -1);
    QCOMPARE(selector->selectedIndex(), -1);
    QVERIFY(selector->currentText().isEmpty());
}

void TestWindow::tabOrder()
{
    SheetFixture sheet(oneRow);
    sheet.control<LogPane>("Memo1")->setFocus(Qt::TabFocusReason);
    // Button1 and RadioGroup2 start disabled; the two fixed values are no tab stops.
    const QStringList expected = {
        u"SpinEdit1"_s,  u"SpinEdit2"_s,  u"SpinEdit3"_s,  u"RadioGroup1"_s, u"SpinEdit4"_s,
        u"SpinEdit5"_s,  u"SpinEdit7"_s,  u"Edit2"_s,      u"SpinEdit8"_s,   u"SpinEdit9"_s,
        u"SpinEdit10"_s, u"ComboBox1"_s,  u"SpinEdit6"_s,  u"SpinEdit11"_s,  u"Button2"_s,
        u"SpinEdit12"_s, u"SpinEdit13"_s, u"SpinEdit14"_s, u"SpinEdit15"_s,  u"SpinEdit16"_s,
        u"SpinEdit17"_s, u"SpinEdit18"_s, u"SpinEdit19"_s, u"SpinEdit20"_s,  u"Button3"_s,
        u"SpinEdit21"_s, u"Edit4"_s,      u"SpinEdit22"_s, u"SpinEdit23"_s,  u"SpinEdit24"_s,
        u"Button4"_s,    u"CheckBox1"_s,  u"CheckBox2"_s,  u"Memo1"_s};
    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(focusedName());
    }
    QCOMPARE(visited, expected);

    // Once a power is chosen "Attack Roll" is the first stop, before the log.
    sheet.choosePower(0);
    sheet.control<QPushButton>("Button1")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedName(), u"Memo1"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(focusedName(), u"Button1"_s);

    // An option group is one stop, entered at its checked item; the arrows move within it.
    auto* judgement = sheet.control<RadioGroup>("RadioGroup1");
    sheet.field(Field::SpinEdit3)->lineEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), judgement->item(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(judgement->itemIndex(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedName(), u"SpinEdit4"_s); // past the unchecked item
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), judgement->item(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(focusedName(), u"SpinEdit3"_s);

    // After each group's choice changes, Tab still walks the whole sheet in the same order,
    // through the enabled disclosure group at its checked item.
    sheet.chooseJudgement(0);
    sheet.chooseDisclosure(1);
    sheet.control<LogPane>("Memo1")->setFocus(Qt::TabFocusReason);
    visited.clear();
    for (qsizetype i = 0; i < expected.size() + 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(focusedName());
    }
    QStringList afterChoices = expected;
    afterChoices.insert(afterChoices.indexOf(u"SpinEdit5"_s), u"RadioGroup2"_s);
    afterChoices.insert(afterChoices.size() - 1, u"Button1"_s);
    QCOMPARE(visited, afterChoices);
    QCOMPARE(QApplication::focusWidget(), sheet.control<LogPane>("Memo1"));
}

void TestWindow::keyFilter()
{
    SheetFixture sheet(oneRow);
    SpinField* field = sheet.field(Field::SpinEdit2);
    sheet.type(Field::SpinEdit2, u"1a2+ -x."_s);
    QCOMPARE(field->text(), u"12+-."_s); // the C locale's decimal separator is accepted

    QSignalSpy changes(field, &SpinField::changed);
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    QTest::keyClick(field->lineEdit(), Qt::Key_Enter);
    QCOMPARE(field->text(), u"12+-."_s);
    QCOMPARE(changes.count(), 0);
    // On a push button Enter presses it, as Space does; with Shift or Ctrl it does nothing.
    const QList<QPair<Qt::Key, Qt::KeyboardModifiers>> presses = {
        {Qt::Key_Return, {}},
        {Qt::Key_Enter, Qt::KeypadModifier},
        {Qt::Key_Space, {}},
        {Qt::Key_Return, Qt::ShiftModifier},
        {Qt::Key_Return, Qt::ControlModifier}};
    for (const auto& [key, modifiers] : presses) {
        sheet.control<QPushButton>("Button3")->setFocus(Qt::TabFocusReason);
        SheetFixture::nextDice({1, 1});
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCOMPARE(sheet.logLines().size(), modifiers & ~Qt::KeypadModifier ? 0 : 2);
        sheet.click("Button4");
    }
    // Meta with a letter would type the letter: refused as the letter alone is.
    QTest::keyClick(field->lineEdit(), Qt::Key_A, Qt::MetaModifier);
    QCOMPARE(field->text(), u"12+-."_s);
    // So is text an input method commits, as the page's keyboard delivers every key.
    QInputMethodEvent commit;
    commit.setCommitString(u"x"_s);
    QApplication::sendEvent(field->lineEdit(), &commit);
    QCOMPARE(field->text(), u"12+-."_s);

    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(field->text(), u"12+-"_s);
    QTest::keyClick(field->lineEdit(), Qt::Key_Home);
    QTest::keyClick(field->lineEdit(), Qt::Key_Delete); // a control character, let through
    QCOMPARE(field->text(), u"2+-"_s);
    QCOMPARE(field->value(), 0); // not integer text: the minimum

    // Tabbing into a field selects its text, so typing replaces the value.
    sheet.field(Field::SpinEdit1)->lineEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), u"7"_s);
    QCOMPARE(field->text(), u"7"_s);

    // Pasting goes round the filter; hit points may go below zero.
    sheet.paste(Field::SpinEdit2, u"abc"_s);
    QCOMPARE(field->text(), u"abc"_s);
    // A committed digit is taken as a typed one, whatever the field already holds.
    QInputMethodEvent digit;
    digit.setCommitString(u"5"_s);
    QApplication::sendEvent(field->lineEdit(), &digit);
    QCOMPARE(field->text(), u"abc5"_s);
    sheet.type(Field::SpinEdit20, u"-5"_s);
    sheet.click("Button2");
    QVERIFY(sheet.field(Field::SpinEdit20)->value() <= -5);
}

void TestWindow::clampOnFocusLoss_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("afterwards");
    QTest::newRow("below minimum") << int(Field::SpinEdit8) << u"3"_s << u"8"_s;
    QTest::newRow("above maximum") << int(Field::SpinEdit8) << u"120"_s << u"99"_s;
    QTest::newRow("inside") << int(Field::SpinEdit8) << u"050"_s << u"050"_s;
    QTest::newRow("not an integer reads as minimum") << int(Field::SpinEdit8) << u"+"_s << u"+"_s;
    QTest::newRow("hex above maximum") << int(Field::SpinEdit8) << u"$FF"_s << u"99"_s;
    QTest::newRow("unbounded") << int(Field::SpinEdit3) << u"-123456"_s << u"-123456"_s;
}

void TestWindow::clampOnFocusLoss()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, afterwards);
    SheetFixture sheet(oneRow);
    const Field which = Field(field);
    if (typed.startsWith(u'$'))
        sheet.paste(which, typed);
    else
        sheet.type(which, typed);
    QCOMPARE(sheet.field(which)->text(), typed); // typing never clamps
    QTest::keyClick(sheet.field(which)->lineEdit(), Qt::Key_Tab);
    QCOMPARE(sheet.field(which)->text(), afterwards);
}

void TestWindow::arrowsAndKeysStep()
{
    SheetFixture sheet(oneRow);
    SpinField* critical = sheet.field(Field::SpinEdit8);
    QTest::mouseClick(critical->upButton(), Qt::LeftButton);
    QCOMPARE(critical->text(), u"11"_s);
    QCOMPARE(QApplication::focusWidget(), critical->lineEdit()); // the arrow focuses the field
    QTest::mouseClick(critical->downButton(), Qt::LeftButton);
    QTest::mouseClick(critical->downButton(), Qt::LeftButton);
    QCOMPARE(critical->text(), u"9"_s);
    QTest::keyClick(critical->lineEdit(), Qt::Key_Up);
    QCOMPARE(critical->text(), u"10"_s);

    sheet.type(Field::SpinEdit8, u"99"_s);
    QTest::keyClick(critical->lineEdit(), Qt::Key_Up);
    QCOMPARE(critical->text(), u"99"_s);
    sheet.type(Field::SpinEdit8, u"3"_s);
    QTest::keyClick(critical->lineEdit(), Qt::Key_Up);
    QCOMPARE(critical->text(), u"8"_s); // 3 + 1, clamped

    // Steps saturate at the ends of the 32-bit range.
    SpinField* hitPoints = sheet.field(Field::SpinEdit11);
    sheet.type(Field::SpinEdit11, u"2147483647"_s);
    QTest::mouseClick(hitPoints->upButton(), Qt::LeftButton);
    QCOMPARE(hitPoints->text(), u"2147483647"_s);
    sheet.type(Field::SpinEdit11, u"-2147483648"_s);
    QTest::keyClick(hitPoints->lineEdit(), Qt::Key_Down);
    QCOMPARE(hitPoints->text(), u"-2147483648"_s);
    sheet.paste(Field::SpinEdit11, u"abc"_s);
    QTest::keyClick(hitPoints->lineEdit(), Qt::Key_Up);
    QCOMPARE(hitPoints->text(), u"1"_s);
}

void TestWindow::heldArrowRepeats()
{
    // The arrow's repeat timer is watched, not the clock: each of its ticks must be one step,
    // the first due 400 ms after the press and each later one 100 ms after the last.
    SheetFixture sheet(oneRow);
    QToolButton* arrow = sheet.field(Field::SpinEdit3)->upButton();
    const auto repeatInterval = [arrow] {
        const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(arrow);
        return timers.size() == 1 ? timers.front().interval : -1;
    };
    int ticks = 0;
    QList<int> intervals;
    TimerSpy spy(arrow, [&] {
        ++ticks;
        intervals.append(repeatInterval());
    });

    sheet.type(Field::SpinEdit8, u"3"_s);
    QTest::mousePress(arrow, Qt::LeftButton);
    // The press moves the focus into the field, so the one left behind is clamped.
    QCOMPARE(QApplication::focusWidget(), sheet.field(Field::SpinEdit3)->lineEdit());
    QCOMPARE(sheet.field(Field::SpinEdit8)->text(), u"8"_s);
    QCOMPARE(repeatInterval(), 400);
    QCOMPARE(sheet.field(Field::SpinEdit3)->value(), 0); // nothing before the first tick
    QVERIFY(QTest::qWaitFor([&] { return ticks == 3; }, 5000));
    QCOMPARE(sheet.field(Field::SpinEdit3)->value(), 3);
    QTest::mouseRelease(arrow, Qt::LeftButton);
    QCOMPARE(sheet.field(Field::SpinEdit3)->value(), 4); // and the release over the arrow
    QCOMPARE(intervals, QList<int>({400, 100, 100})); // the interval each tick came after

    // Let go where the arrow does not hear it (over another window): no further step.
    QWidget elsewhere;
    elsewhere.show();
    QTest::mousePress(arrow, Qt::LeftButton);
    QTest::mouseRelease(&elsewhere, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return ticks == 4; }, 5000));
    QTest::qWait(300);
    QCOMPARE(sheet.field(Field::SpinEdit3)->value(), 4);
    QVERIFY(!arrow->isDown());
}

void TestWindow::displayRules()
{
    SheetFixture sheet(oneRow);
    sheet.paste(Field::SpinEdit3, u"abc"_s);
    QCOMPARE(sheet.control<QLineEdit>("Edit1")->text(), u"7"_s);
    sheet.type(Field::SpinEdit3, u"2147483647"_s);
    QCOMPARE(sheet.control<QLineEdit>("Edit1")->text(), u"2147483654"_s);
    sheet.type(Field::SpinEdit16, u"-9"_s);
    QCOMPARE(sheet.control<QLineEdit>("Edit3")->text(), u"-2"_s);
    sheet.type(Field::SpinEdit1, u"+2"_s);
    QCOMPARE(sheet.control<QLineEdit>("Edit2")->text(), u"+2"_s);
    sheet.paste(Field::SpinEdit13, u"x 1"_s);
    QCOMPARE(sheet.control<QLineEdit>("Edit4")->text(), u"x 1"_s);
}

void TestWindow::judgementRule()
{
    SheetFixture sheet(oneRow);
    auto* disclosure = sheet.control<RadioGroup>("RadioGroup2");
    sheet.chooseJudgement(0);
    QVERIFY(disclosure->isEnabled());
    sheet.chooseDisclosure(1);
    sheet.chooseJudgement(1);
    QVERIFY(!disclosure->isEnabled());
    QCOMPARE(disclosure->itemIndex(), 1);
    sheet.chooseJudgement(0);
    QVERIFY(disclosure->isEnabled());
}

namespace {

void pickWithMouse(SheetFixture&, PowerSelector* selector)
{
    selector->showPopup();
    QAbstractItemView* list = selector->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QPoint item = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item);
}

} // namespace

void TestWindow::pickingAPower_data()
{
    QTest::addColumn<PickPower>("pick");
    QTest::addColumn<int>("changes"); // of the selected row
    QTest::newRow("keys") << PickPower([](SheetFixture& sheet, PowerSelector*) {
        sheet.choosePower(1);
    }) << 2; // one for each step down
    QTest::newRow("mouse") << PickPower(pickWithMouse) << 1;
    QTest::newRow("mouse, the same power again after typing")
        << PickPower([](SheetFixture& sheet, PowerSelector* selector) {
               pickWithMouse(sheet, selector);
               QTest::keyClicks(selector, u"e"_s);
               QCOMPARE(selector->selectedIndex(), -1);
               pickWithMouse(sheet, selector);
           })
        << 3;
}

void TestWindow::pickingAPower()
{
    QFETCH(PickPower, pick);
    QFETCH(int, changes);
    checkPowerPicked(pick, changes);
}

void TestWindow::openListFitsItsNames_data()
{
    QTest::addColumn<QByteArray>("table");
    const QByteArray values = ", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10\r\n";
    // More rows than the list measures as a whole: the name that matters must be picked out.
    const auto many = [&](const QByteArray& name) {
        QByteArray rows;
        for (int row = 0; row < 2 * PowerNames::widestCandidates; ++row)
            rows += name + values;
        return rows;
    };
    QTest::newRow("a quoted name with a comma")
        << many("Dagger") + "\"A, the Extraordinarily Long Blade of Kings\"" + values + "Sword" +
               values;
    QTest::newRow("fewer letters drawn wider") << many("\"little rifle\"") + "WARHAMMER" + values;
    QTest::newRow("Japanese beside Latin")
        << "長剣" + values + "\"Great Axe of the Northern\"" + values;
    QTest::newRow("the widest name first")
        << "Widest Of Them All" + values + "Axe" + values + "Bow" + values;
    QTest::newRow("half-width kana") << "ｶﾀﾅｶﾀﾅｶﾀﾅｶﾀﾅｶﾀﾅ" + values + "ﾊﾝｶｸ" + values;
    QTest::newRow("a short name before long values")
        << "Club, 1000000000, 2000000000, 1000000000, 2000000000, 1000000000, 2000000000, "
           "1000000000, 2000000000, 1000000000, 2000000000\r\n"_ba +
               "Longsword" + values;
    QByteArray shortRows;
    for (int row = 0; row < 30; ++row)
        shortRows += "R" + QByteArray::number(row) + values;
    QTest::newRow("a name wider than the screen") << QByteArray(10000, 'W') + values + shortRows;
    QByteArray tenRows = "\"A name as long as any in the table\"" + values;
    for (int row = 1; row < 10; ++row)
        tenRows += "R" + QByteArray::number(row) + values;
    QTest::newRow("exactly as many rows as the list shows") << tenRows;
    QTest::newRow("a name with tabs among many")
        << many("Swordsworn") + "\"T\t\t\t\t\tN\"" + values;
    // A table of one name, as large as a table may be: the list and the selector take only
    // what a screen can show of it.
    QTest::newRow("one name of the largest table") << QByteArray(maxRatingTableBytes, 'W');
}

// The open list lies on the screen and is as wide as its widest drawn name, up to the
// screen's width; picking the first power shows the start of its name.
void TestWindow::openListFitsItsNames()
{
    QFETCH(QByteArray, table);
    SheetFixture sheet(table);
    auto* selector = sheet.control<PowerSelector>("ComboBox1");
    selector->showPopup();
    QAbstractItemView* list = selector->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QRect screen = selector->screen()->availableGeometry();
    const QRect placed = list->window()->frameGeometry();
    // Where a window lands is the display's to say: the offscreen platform shifts popups by
    // the frame it imagines around them.
    const bool placedByDisplay = QGuiApplication::platformName() != u"offscreen"_s;
    QVERIFY2(screen.contains(placed) || !placedByDisplay,
             qPrintable(u"the list at %1,%2 %3x%4"_s.arg(placed.x())
                            .arg(placed.y())
                            .arg(placed.width())
                            .arg(placed.height())));
    int widest = 0;
    for (int row = 0; row < selector->count(); ++row)
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(selector->itemText(row)));
    // A row draws its text inside a margin on each side.
    const int margins =
        2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const int room = list->viewport()->width() - margins;
    // Room for the widest name, and no more than a pixel beyond it where that name is
    // what made the list wider than the selector.
    if (placed.width() < screen.width())
        QVERIFY2(room >= widest && (room - widest <= 1 || placed.width() <= selector->width()),
                 qPrintable(u"%1 pixels for a name %2 wide"_s.arg(room).arg(widest)));
    else
        QVERIFY(widest > room); // cut at the screen's width

    // A click picks the row under the pointer, also once the list has scrolled to its end.
    const int last = selector->count() - 1;
    list->scrollToBottom();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(last, 0)).center());
    QCOMPARE(selector->selectedIndex(), last);
    selector->showPopup();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    list->scrollToTop();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    QCOMPARE(selector->selectedIndex(), 0);
    QCOMPARE(selector->lineEdit()->cursorPosition(), 0);
    QVERIFY(selector->lineEdit()->text().size() <= screen.width());
}

void TestWindow::selectorRule()
{
    {
        SheetFixture sheet(oneRow + "Axe, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10\r\n");
        auto* attack = sheet.control<QPushButton>("Button1");
        auto* selector = sheet.control<PowerSelector>("ComboBox1");
        sheet.choosePower(1);
        QTest::keyClicks(selector, u"zz"_s); // typed text selects no row, disables nothing
        QCOMPARE(selector->selectedIndex(), -1);
        QCOMPARE(selector->count(), 2);
        QVERIFY(attack->isEnabled());
        QTest::keyClick(selector, Qt::Key_Return); // and adds nothing to the list
        QCOMPARE(selector->count(), 2);
        QTest::keyClick(selector, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(selector, u"Axe"_s); // nor does typing a name
        QCOMPARE(selector->selectedIndex(), -1);

        // The wheel over the selector changes the power only while the selector has the focus.
        const auto wheel = [selector](int steps) {
            const QPointF at(10, 10);
            QWheelEvent event(at, selector->mapToGlobal(at), {}, {0, 120 * steps}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(selector, &event);
        };
        sheet.choosePower(0);
        sheet.field(Field::SpinEdit1)->setFocus();
        wheel(-1);
        QCOMPARE(selector->selectedIndex(), 0);
        selector->setFocus();
        wheel(-1);
        QCOMPARE(selector->selectedIndex(), 1);
    }
    {
        SheetFixture sheet(QByteArray(""));
        auto* selector = sheet.control<PowerSelector>("ComboBox1");
        selector->setFocus();
        QTest::keyClicks(selector, u"Sword"_s);
        QTest::keyClick(selector, Qt::Key_Down);
        QTest::keyClick(selector, Qt::Key_Return);
        QVERIFY(!sheet.control<QPushButton>("Button1")->isEnabled());
    }
}

void TestWindow::logAppendAfterUserTyped()
{
    SheetFixture sheet(oneRow);
    auto* log = sheet.control<LogPane>("Memo1");
    log->setFocus();
    QTest::keyClicks(log, u"note"_s);
    SheetFixture::nextDice({4, 2});
    sheet.click("Button3");
    QCOMPARE(sheet.logText(), u"note\n2D6+0 = ( 4, 2 ) = 6\n*** You are attacking first ***"_s);
    // With the text not ending in a line break, its ninth line still shows the scroll bar.
    for (int i = 0; i < 6; ++i)
        sheet.form().appendLogLine(u"x"_s);
    QCOMPARE(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    sheet.click("Button4");
    SheetFixture::nextDice({4, 2});
    sheet.click("Button3");
    QCOMPARE(sheet.logText(), u"2D6+0 = ( 4, 2 ) = 6\n*** You are attacking first ***\n"_s);
}

void TestWindow::scrollBarRule()
{
    SheetFixture sheet(oneRow);
    auto* log = sheet.control<LogPane>("Memo1");
    const auto inView = [log](QTextBlock block) {
        if (block.text().isEmpty()) // the empty line after a final line break
            block = block.previous();
        return log->viewport()->rect().contains(log->cursorRect(QTextCursor(block)));
    };
    for (int i = 1; i <= 8; ++i)
        sheet.form().appendLogLine(u"line %1"_s.arg(i));
    QCOMPARE(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Without a scroll bar nothing may have scrolled out of view.
    QVERIFY(inView(log->document()->firstBlock()));
    QVERIFY(inView(log->document()->lastBlock()));
    sheet.form().appendLogLine(u"line 9"_s);
    QCOMPARE(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(log->verticalScrollBar()->isVisible());
    QCOMPARE(log->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    sheet.click("Button4"); // "ログ消去" is checked
    QVERIFY(sheet.logText().isEmpty());
    QCOMPARE(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Thousands of lines keep the bar, the newest line stays in view, and an empty last line
    // does not count.
    for (int i = 0; i < 5000; ++i)
        sheet.form().appendLogLine(u"x"_s);
    QCOMPARE(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(log->verticalScrollBar()->maximum() > 0);
    QVERIFY(inView(log->document()->lastBlock()));
    sheet.click("Button4");
    log->setFocus();
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(log, Qt::Key_Y);
        QTest::keyClick(log, Qt::Key_Return);
    }
    QCOMPARE(log->displayedLines(8), 8);
    QCOMPARE(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void TestWindow::scrollBarCountsWrappedLines()
{
    SheetFixture sheet(oneRow);
    auto* log = sheet.control<LogPane>("Memo1");
    for (int i = 1; i <= 7; ++i)
        sheet.form().appendLogLine(u"line %1"_s.arg(i));
    sheet.form().appendLogLine(u"a long line of words that cannot fit the log pane's width"_s);
    QCOMPARE(log->displayedLines(8), 9);
    QCOMPARE(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // The count agrees with the pane's own layout of what it shows, once it has drawn it.
    log->viewport()->grab();
    int laidOut = 0;
    for (QTextBlock block = log->document()->begin(); block.isValid(); block = block.next())
        if (block.text().size() > 0)
            laidOut += block.layout()->lineCount();
    QCOMPARE(laidOut, 9);
}

void TestWindow::startUpFailures_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("missing file") << QByteArray() << u"ファイル RatingTable.txt は開けません."_s
                                  << QStringList();
    QTest::newRow("blank line") << "Sword, 1\r\nAxe, 2\r\n  \r\nBow, 3\r\n"_ba
                                << u"リストのインデックスが範囲を超えています (0)"_s
                                << QStringList{u"Sword"_s, u"Axe"_s};
    QTest::newRow("empty file") << QByteArray("") << QString() << QStringList();
}

void TestWindow::startUpFailures()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, message);
    QFETCH(QStringList, names);
    // An assistive tool writes into the log while the start-up dialog is open.
    const auto writeLog = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* log = window->findChild<LogPane*>(u"Memo1"_s))
                QAccessible::queryAccessibleInterface(log)->editableTextInterface()->insertText(
                    0, u"x"_s);
    };
    SheetFixture sheet(table, writeLog);
    QCOMPARE(sheet.logText(), QString());
    if (message.isEmpty()) {
        QVERIFY(sheet.dialogs().isEmpty());
    } else {
        QCOMPARE(sheet.dialogs().size(), 1);
        const SeenDialog& dialog = sheet.dialogs().front();
        QCOMPARE(dialog.text, message);
        QCOMPARE(dialog.title, u"tst_window"_s);
        QCOMPARE(dialog.icon, QMessageBox::Critical);
        QCOMPARE(dialog.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(dialog.format, Qt::PlainText);
        QVERIFY(!dialog.sheetWasVisible);
    }
    QVERIFY(sheet.form().isVisible());
    auto* selector = sheet.control<PowerSelector>("ComboBox1");
    QStringList shown;
    for (int i = 0; i < selector->count(); ++i)
        shown.append(selector->itemText(i));
    QCOMPARE(shown, names);
    QCOMPARE(selector->currentIndex(), -1);

    // Everything else works.
    SheetFixture::nextDice({1, 1});
    sheet.click("Button3");
    QCOMPARE(sheet.logLines().size(), 2);
}

void TestWindow::errorDialogPeriodRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("not an integer")
        << SheetFailure::notAnInteger(u"Axe"_s).message() << u"'Axe' は整数ではありません."_s;
    QTest::newRow("list index") << SheetFailure::listIndex(-1).message()
                                << u"リストのインデックスが範囲を超えています (-1)"_s;
    QTest::newRow("cannot open") << SheetFailure::cannotOpen(u"RatingTable.txt"_s).message()
                                 << u"ファイル RatingTable.txt は開けません."_s;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("ends in period") << u"done."_s << u"done."_s;
    QTest::newRow("ends in comma") << u"a,"_s << u"a,"_s;
    QTest::newRow("ends in slash") << u"a/"_s << u"a/."_s;
    QTest::newRow("ends in letter") << u"a"_s << u"a."_s;
}

void TestWindow::errorDialogPeriodRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(errorDialogText(message), shown);
}

void TestWindow::titleRule_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << u"combat-sheet"_s << u"combat-sheet"_s;
    QTest::newRow("capitals") << u"CombatSheet"_s << u"Combatsheet"_s;
    QTest::newRow("extension") << u"Project1.exe"_s << u"Project1"_s;
    QTest::newRow("up to the first dot") << u"My.Sheet.exe"_s << u"My"_s;
    QTest::newRow("starts with a dot") << u".Hidden"_s << QString();
    QTest::newRow("one letter") << u"X.exe"_s << u"X"_s;
}

void TestWindow::titleRule()
{
    QFETCH(QString, executable);
    QFETCH(QString, title);
    QCOMPARE(applicationTitle(executable), title);
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
