/*
 * Checks the conversions between the text of a dialog's edit fields and numbers: ParseInteger and
 * ParseNumber on the way in, NumberText on the way out, and the wording of the messages that name
 * a range. Both parsers return an optional, which keeps text that is no number apart from a number
 * too large to hold. The numberText test joins the two directions by handing the formatted text
 * back to ParseNumber.
 */
#include "framework/dialogs/number_text.h"

#include <QTest>
#include <limits>

using namespace framework::dialogs;

// Qt Test pairs a slot with the slot of the same name plus _data and runs it once for each row of
// that table. QFETCH looks a column up by name and type, so a change to addColumn has to be made
// in both.
class NumberTextTest : public QObject {
    Q_OBJECT
private slots:
    void parseInteger_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Compared in valid rows only; the 0 in a refused row is a filler.
        QTest::addColumn<qlonglong>("value");
        QTest::newRow("plain") << "42" << true << 42LL;
        QTest::newRow("negative") << "-100" << true << -100LL;
        QTest::newRow("plus sign") << "+7" << true << 7LL;
        QTest::newRow("blanks around") << " \t12  " << true << 12LL;
        QTest::newRow("leading zeros") << "007" << true << 7LL;
        // Twenty nines exceed the long long maximum of about 9.2e18. The parser clamps instead of
        // refusing, so a range check that follows can still answer with the allowed range.
        QTest::newRow("saturates high")
            << "99999999999999999999" << true << std::numeric_limits<qlonglong>::max();
        QTest::newRow("saturates low")
            << "-99999999999999999999" << true << std::numeric_limits<qlonglong>::min();
        QTest::newRow("empty") << "" << false << 0LL;
        QTest::newRow("blanks only") << "   " << false << 0LL;
        QTest::newRow("sign only") << "-" << false << 0LL;
        // The whole text has to be an integer: 100000 is not taken from the front of this one, nor
        // 1 from "1e5" or 0 from "0x10".
        QTest::newRow("fraction") << "100000.5" << false << 0LL;
        QTest::newRow("exponent") << "1e5" << false << 0LL;
        QTest::newRow("trailing junk") << "12abc" << false << 0LL;
        QTest::newRow("inner blank") << "1 2" << false << 0LL;
        QTest::newRow("two signs") << "--1" << false << 0LL;
        QTest::newRow("hex") << "0x10" << false << 0LL;
    }
    void parseInteger() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qlonglong, value);
        const std::optional<long long> parsed = ParseInteger(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid) {
            QCOMPARE(*parsed, value);
        }
    }

    void parseNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << "100000" << true << 100000.0;
        QTest::newRow("fraction") << "100000.5" << true << 100000.5;
        QTest::newRow("negative") << "-13.1" << true << -13.1;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("trailing point") << "5." << true << 5.0;
        QTest::newRow("exponent") << "1e5" << true << 1e5;
        QTest::newRow("signed exponent") << "+2.5E-3" << true << 2.5e-3;
        QTest::newRow("blanks around") << "  3.25 " << true << 3.25;
        // Doubles end at about 1.8e308. The text still counts as a number, and infinity then fails
        // a check against a finite upper limit.
        QTest::newRow("overflow is infinite")
            << "1e400" << true << std::numeric_limits<double>::infinity();
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("point only") << "." << false << 0.0;
        QTest::newRow("exponent without digits") << "1e" << false << 0.0;
        QTest::newRow("trailing junk") << "13.1x" << false << 0.0;
        QTest::newRow("decimal comma") << "1,5" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("hex") << "0x10" << false << 0.0;
        // Infinity can result from too many digits, but the word for it is no number.
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
    }
    void parseNumber() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const std::optional<double> parsed = ParseNumber(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid) {
            QCOMPARE(*parsed, value);
        }
    }

    void numberText_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0f << "0";
        QTest::newRow("six digits stay fixed") << 100000.0f << "100000";
        QTest::newRow("negative") << -100000.0f << "-100000";
        QTest::newRow("tenths") << 13.1f << "13.1";
        QTest::newRow("quarter") << 0.25f << "0.25";
        QTest::newRow("tenth") << 0.1f << "0.1";
        // Six significant digits would be off by about 0.00005, far more than the spacing of
        // floats near 13, so a seventh is written.
        QTest::newRow("needs seven digits") << 13.09975f << "13.09975";
        // From seven digits before the point the exponent form is used, which ParseNumber must
        // therefore accept.
        QTest::newRow("million") << 1e6f << "1e+06";
        QTest::newRow("small") << 0.00025f << "0.00025";
    }
    void numberText() {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(NumberText(value), text);
        // The text reads back as the same float.
        QCOMPARE(static_cast<float>(*ParseNumber(text)), value);
    }

    void messages() {
        QCOMPARE(IntegerRangeMessage(-100, 100), "Please enter an integer between -100 and 100.");
        QCOMPARE(IntegerRangeMessage(0, 65530), "Please enter an integer between 0 and 65530.");
        QCOMPARE(NumberRangeMessage(-100000.0f, 100000.0f),
                 "Please enter a number between -100000 and 100000.");
        // The limit is a float of about 13.1000004; the message shows the short form.
        QCOMPARE(NumberRangeMessage(0.0f, 13.1f), "Please enter a number between 0 and 13.1.");
        QCOMPARE(IntegerMessage(), "Please enter an integer.");
        QCOMPARE(NumberMessage(), "Please enter a number.");
    }
};

QTEST_MAIN(NumberTextTest)
#include "number_text_test.moc"
