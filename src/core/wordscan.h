#pragma once
// The one reader of program words. Every part of the system that looks for words
// in program text (the backplot engine, View All, the transformations, the start
// point and Z scans of the editor, the DXF and pocket readers of program blocks)
// scans with the functions here; each reader only says what its own rules are.
//
// A line of program text is a block; a block is a left-to-right run of words; a
// word is an upper-case address letter the reader wants, followed at once by the
// longest run of the reader's value characters. Every other character, a letter
// the reader does not want included, is passed over by itself (so "N10X5" read
// for X alone passes 'N', '1', '0' and finds X). An empty value stands for a word
// that is not given and reads as "9999" (NotGivenValue); a value equal to 9999
// is treated as not given by every reader that converts it.
//
// A reader's rules:
//   - which characters a value may hold (ValueChars): the backplot takes digits,
//     blank, '+', '-' and '.', and drops trailing blanks ("X 1 0 " is "1 0");
//     program readers take digits, '-' and '.' only ("X 5" has no value);
//   - which letters start words: the `wanted` function of the scan;
//   - what ends the block: '(' (a comment) and, with block skip on, '/';
//   - a word with no value: handed on as not given ("9999"), or passed over as if
//     the letter were not there (the backward scans look further back);
//   - a lone point or a signed lone point ("X.", "X-."): 0 in program text, or a
//     conversion error where the reader requires digits.
//
// The readers and their rules, as examples:
//
//   backplot engine   scanWords(line, skip ? kBlockSkipRules : kBackplotRules, ...)
//                     letters G M X Y Z I J K R U V W C L P Q F S T;
//                     "G1 X 10 /Y5" gives G "1", X "10" and, without block skip, Y "5"
//   View All          kBackplotRules, letters G X Y Z
//   transformations   kProgramRules, letters X Y G, and I J in arc mode;
//                     "G1 X 5 Y3" gives G "1", X not given ("9999"), Y "3";
//                     renumbering: letter N, a '/' passed on the way sets block skip
//   start point       scanWordsBefore(text, caret, kBackwardScanRules, ...), letters
//                     G X Y: "X5 Y(Z" from the end gives Y passed over, X "5"
//   Z scan            scanWordsBefore(text, caret, kBackwardScanRules, ...), letter Z;
//                     "(Z7)" gives "7": the backward scans read comments too
//   DXF blocks       kProgramRules with their letters
//   pocket outline   kPocketRules, letters G I J R X Y: blanks belong to a value
//                    but '+' does not ("X 5" is "5", "X+5" has no value)
//
// Conversions (wordNumber, wordSingle, wordInt) take the common plain forms
// without temporaries and fall back to StrToFloat / StrToInt for anything else,
// so the values and the error texts ("'5-3' is not a valid floating point
// value") are exactly those of the shared conversions.
#include "core/fpu.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <type_traits>

namespace korv {

inline constexpr int NotGivenValue = 9999;
inline const QString kNotGivenText = QStringLiteral("9999");

// Which characters make a value.
enum class ValueChars {
    Backplot,  // '0'-'9', blank, '+', '-', '.'; trailing blanks dropped
    Program,   // '0'-'9', '-', '.'
    ProgramBlanks,  // '0'-'9', blank, '-', '.'; trailing blanks dropped
};

// What a word with an empty value is.
enum class EmptyWord {
    NotGiven,    // handed on, reads as "9999"
    PassedOver,  // not a word: the scan goes on as if the letter were not there
};

// What a lone point (".", "-.", "+.") converts to.
enum class LonePoint {
    Zero,     // program text: "X." is X0
    Invalid,  // a conversion error "'.' is not a valid floating point value"
};

struct WordRules {
    ValueChars chars = ValueChars::Program;
    bool commentEnds = true;  // '(' ends the block
    bool slashEnds = false;   // '/' ends the block (block skip on)
    EmptyWord empty = EmptyWord::NotGiven;
    LonePoint lonePoint = LonePoint::Zero;
};

// The rules of the readers (see the examples above).
// Backplot engine and View All; the engine with block skip on uses kBlockSkipRules.
inline constexpr WordRules kBackplotRules{ValueChars::Backplot, true, false};
inline constexpr WordRules kBlockSkipRules{ValueChars::Backplot, true, true};
// Transformations and every other reader of program blocks.
inline constexpr WordRules kProgramRules{ValueChars::Program, true, false};
// The rough pocket's outline and island blocks.
inline constexpr WordRules kPocketRules{ValueChars::ProgramBlanks, true, false};
// The backward scans for a start point or a Z value before the caret.
inline constexpr WordRules kBackwardScanRules{ValueChars::Program, false, false, EmptyWord::PassedOver};

// One word of a line, as indices into it.
struct WordSpan {
    char16_t letter = 0;
    qsizetype at = 0;     // index of the letter
    qsizetype begin = 0;  // the value text is [begin, end): trailing blanks dropped
    qsizetype end = 0;
    qsizetype next = 0;   // index after the last value character taken
    bool given = false;   // at least one value character followed the letter

    // Characters taken after the letter (blanks included).
    qsizetype length() const { return next - begin; }
};

namespace wordscan_detail {
// Value characters as a bit set over the code points below 64 (all of them are).
inline constexpr std::uint64_t bit(char16_t c) { return std::uint64_t(1) << c; }
inline constexpr std::uint64_t kProgramSet = bit(u'0') | bit(u'1') | bit(u'2') | bit(u'3') | bit(u'4') | bit(u'5') |
                                             bit(u'6') | bit(u'7') | bit(u'8') | bit(u'9') | bit(u'-') | bit(u'.');
inline constexpr std::uint64_t kBackplotSet = kProgramSet | bit(u' ') | bit(u'+');
inline constexpr std::uint64_t kProgramBlanksSet = kProgramSet | bit(u' ');
inline constexpr std::uint64_t valueSet(ValueChars chars) {
    return chars == ValueChars::Backplot        ? kBackplotSet
           : chars == ValueChars::ProgramBlanks ? kProgramBlanksSet
                                                : kProgramSet;
}
inline bool inSet(std::uint64_t set, char16_t c) {
    return c < 64 && ((set >> c) & 1u);
}
}  // namespace wordscan_detail

inline bool isValueChar(char16_t c, ValueChars chars) {
    return wordscan_detail::inSet(wordscan_detail::valueSet(chars), c);
}

// The word whose letter stands at index `at`.
inline WordSpan readWordAt(QStringView line, qsizetype at, ValueChars chars) {
    const std::uint64_t set = wordscan_detail::valueSet(chars);
    const QChar* d = line.data();
    const qsizetype n = line.size();
    WordSpan w;
    w.letter = d[at].unicode();
    w.at = at;
    w.begin = at + 1;
    qsizetype j = at + 1;
    while (j < n && wordscan_detail::inSet(set, d[j].unicode()))
        ++j;
    w.next = j;
    w.given = j > w.begin;
    while (j > w.begin && d[j - 1] == u' ')
        --j;
    w.end = j;
    return w;
}

// Hands each word of a block whose letter `wanted(char16_t)` takes to
// `onWord(const WordSpan&)`, left to right, until the end of the block. onWord
// may return bool: false stops the scan. `wanted` sees every character the scan
// passes over (not the value characters it takes), in order.
template <class Wanted, class OnWord>
inline void scanWords(QStringView line, const WordRules& rules, Wanted&& wanted, OnWord&& onWord) {
    const QChar* d = line.data();
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i].unicode();
        if ((c == u'(' && rules.commentEnds) || (c == u'/' && rules.slashEnds))
            break;
        if (!wanted(c))
            continue;
        const WordSpan w = readWordAt(line, i, rules.chars);
        if (!w.given && rules.empty == EmptyWord::PassedOver)
            continue;
        i = w.next - 1;
        if constexpr (std::is_same_v<decltype(onWord(w)), bool>) {
            if (!onWord(w))
                return;
        } else {
            onWord(w);
        }
    }
}

// The backward scan: from the character before `caret` back to the start of the
// text, each letter `wanted` takes gives its word, read forward (the value may run
// on past the caret), to onWord, which returns false to stop. Line breaks and
// comments are passed like any other character (only the rules' value characters
// and empty-word rule apply).
template <class Wanted, class OnWord>
inline void scanWordsBefore(QStringView text, qsizetype caret, const WordRules& rules, Wanted&& wanted,
                            OnWord&& onWord) {
    if (caret > text.size())
        caret = text.size();
    for (qsizetype q = caret; q > 0; --q) {
        const char16_t c = text[q - 1].unicode();
        if (!wanted(c))
            continue;
        const WordSpan w = readWordAt(text, q - 1, rules.chars);
        if (!w.given && rules.empty == EmptyWord::PassedOver)
            continue;
        if (!onWord(w))
            return;
    }
}

// The value text of a word: "9999" when not given.
QString wordText(QStringView line, const WordSpan& w);

// The value as an extended real, 9999 when not given. Throws ConvertError as
// StrToFloat does.
Extended wordNumber(QStringView line, const WordSpan& w, LonePoint lonePoint = LonePoint::Zero);

// The value in single precision (toSingle of wordNumber).
float wordSingle(QStringView line, const WordSpan& w, LonePoint lonePoint = LonePoint::Zero);

// The value as an integer, 9999 when not given. Throws ConvertError as StrToInt.
int wordInt(QStringView line, const WordSpan& w);

// The plain forms of a number without the shared conversion's temporaries:
// blanks, a sign, at most 19 significant digits and a point. False for anything
// else (the caller then takes the shared conversion). The result is rounded once
// from the exact digits, which is what StrToFloat gives.
bool fastToFloat(const QChar* d, qsizetype b, qsizetype e, Extended* out);

}  // namespace korv
