// The log pane: lines appended after the user typed into it, and its scroll bar, driven
// through the real sheet.
#include "LogPane.h"
#include "SheetFixture.h"

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

using namespace Qt::StringLiterals;

class TestLogPane : public QObject {
    Q_OBJECT

private slots:
    void logAppendAfterUserTyped();
    void scrollBarRule();
    void scrollBarCountsWrappedLines();
};

void TestLogPane::logAppendAfterUserTyped()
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

void TestLogPane::scrollBarRule()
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

void TestLogPane::scrollBarCountsWrappedLines()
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

QTEST_MAIN(TestLogPane)
#include "tst_logpane.moc"
