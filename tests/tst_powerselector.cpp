// The power selector and its open list: picking a power by keys and by mouse, the
// selector rule, and the list fitted to its names and the screen, driven through the real sheet.
#include "PowerNames.h"
#include "PowerSelector.h"
#include "RatingTableFile.h"
#include "SheetFixture.h"
#include "SheetFont.h"
#include "SpinField.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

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

class TestPowerSelector : public QObject {
    Q_OBJECT

private slots:
    void pickingAPower_data();
    void pickingAPower();
    void selectorRule();
    void openListFitsItsNames_data();
    void openListFitsItsNames();
};

void TestPowerSelector::pickingAPower_data()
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

void TestPowerSelector::pickingAPower()
{
    QFETCH(PickPower, pick);
    QFETCH(int, changes);
    checkPowerPicked(pick, changes);
}

void TestPowerSelector::selectorRule()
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

void TestPowerSelector::openListFitsItsNames_data()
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
    // A tab counts as a whole tab stop in the estimate: the name with tabs is estimated wider
    // than a name of Ws that draws wider, so the list must measure every candidate.
    const QFontMetrics metrics(sheetFont());
    const QByteArray tabbed = "x\tx\tx\tx\tx\t";
    const int ws =
        metrics.horizontalAdvance(QString::fromLatin1(tabbed)) / metrics.horizontalAdvance(u'W') +
        1;
    QTest::newRow("a name estimated wider than it draws")
        << "\"" + tabbed + "\"" + values + QByteArray(ws, 'W') + values;
    // A table of one name, as large as a table may be: the list and the selector take only
    // what a screen can show of it.
    QTest::newRow("one name of the largest table") << QByteArray(maxRatingTableBytes, 'W');
}

// The open list lies on the screen and is as wide as its widest drawn name, up to the
// screen's width; picking the first power shows the start of its name.
void TestPowerSelector::openListFitsItsNames()
{
    QFETCH(QByteArray, table);
    SheetFixture sheet(table);
    auto* selector = sheet.control<PowerSelector>("ComboBox1");
    selector->showPopup();
    QAbstractItemView* list = selector->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QRect screen = selector->screen()->availableGeometry();
    // Its last visible row is drawn.
    const QImage drawn = list->viewport()->grab().toImage();
    const QRect lastRow =
        list->visualRect(list->indexAt(QPoint(0, list->viewport()->height() - 1)));
    const auto inked = [&](const QRect& row) {
        for (int y = row.top(); y <= std::min(row.bottom(), drawn.height() - 1); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qGray(drawn.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    QVERIFY(inked(lastRow));
    const QRect placed = list->window()->frameGeometry();
    // Where a window lands is the display's to say: the offscreen platform shifts popups by
    // the frame it imagines around them.
    const bool placedByDisplay = QGuiApplication::platformName() != u"offscreen"_s;
    // It drops down from the selector's left edge, moved left only as far as the screen needs
    // (offscreen, a list moved while shown lands 2 pixels further, past its imagined frame).
    const int left = std::min(selector->mapToGlobal(QPoint(0, 0)).x(),
                              screen.right() + 1 - list->window()->width());
    QVERIFY(std::abs(list->window()->x() - left) <= (placedByDisplay ? 0 : 2));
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

    // A press marks the row under the pointer and its release picks it, also once the list has
    // scrolled to its end.
    const int last = selector->count() - 1;
    list->scrollToBottom();
    const QPoint lastCenter = list->visualRect(list->model()->index(last, 0)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, lastCenter);
    QCOMPARE(list->currentIndex().row(), last);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, lastCenter);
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

QTEST_MAIN(TestPowerSelector)
#include "tst_powerselector.moc"
