#include "document/DictionaryUtils.h"

#include <QHash>

#include "document/MediaUtils.h"
#include "framework/ListBoxContent.h"
#include "framework/RuntimeException.h"
#include "framework/Strings.h"
#include "framework/WindowUtils.h"
#include "framework/Yield.h"

namespace DictionaryUtils {

namespace {

const QChar kBel(7);
const QChar kLf(10);
const QChar kCr(13);
const QChar kCellSeparator(4);
const QChar kRowSeparator(5);

const framework::Dictionary& Deref(const framework::DictionaryPtr& d) {
    if (!d) throw framework::NilObjectException(QStringLiteral("Nil dictionary"));
    return *d;
}

// Appends text to out with BEL, LF and CR written as a space. The settings text
// has no escape for them and a reader would cut the entry there (CR ends a record
// of the questionnaire file), so a space keeps every file readable; texts typed
// by the author never hold them, as they arrive escaped.
void AppendSettingText(QString& out, const QString& text) {
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && p[i] != kBel && p[i] != kLf && p[i] != kCr) ++i;
    out.append(p, i);
    for (; i < n; ++i) {
        const QChar c = p[i];
        out.append(c == kBel || c == kLf || c == kCr ? QChar(u' ') : c);
    }
}

} // namespace

// ---- Settings-dictionary text ---------------------------------------------

QString DictionaryToString(const framework::DictionaryPtr& d) {
    QString out;
    try {
        Deref(d).ForEach([&out](const QString& key, const QString& value) {
            if (!out.isEmpty()) out += kLf;
            AppendSettingText(out, key);
            out += kBel;
            AppendSettingText(out, value);
            out += kLf;
            framework::YieldToBackgroundTasks();
        });
    } catch (...) {
        WindowUtils::ErrorMsg(QStringLiteral("Exception"), QStringLiteral("DictionaryUtils DictionaryToString."));
    }
    return out;
}

namespace {

// The same short texts (keys such as "ItemType", values such as "TRUE") recur in
// every record of a questionnaire. Reading them into one shared copy each spares
// a large document hundreds of thousands of allocations when it is loaded and
// freed. The pool is bounded and only holds short texts.
QString SharedText(QStringView text) {
    if (text.isEmpty()) return QString();
    constexpr qsizetype kLongest = 40;
    constexpr qsizetype kPoolLimit = 4096;
    if (text.size() > kLongest) return text.toString();
    static QHash<QString, QString> pool;
    const QString probe = QString::fromRawData(text.data(), text.size());
    const auto it = pool.constFind(probe);
    if (it != pool.constEnd()) return *it;
    if (pool.size() >= kPoolLimit) pool.clear();
    const QString copy = text.toString();
    pool.insert(copy, copy);
    return copy;
}

} // namespace

framework::DictionaryPtr StringToDictionary(const QString& s) {
    framework::DictionaryPtr d = framework::NewDictionary();
    if (s.isEmpty()) return d;
    // One pass over the text: each line is a key, BEL, a value and LF; text after a
    // second BEL is dropped, and a line without BEL is a key with the empty value.
    const QChar* p = s.constData();
    const qsizetype n = s.size();
    qsizetype lineStart = 0, firstBel = -1, secondBel = -1;
    for (qsizetype i = 0; i <= n; ++i) {
        const char16_t c = i < n ? p[i].unicode() : u'\n';
        if (c == u'\a') {
            if (firstBel < 0) firstBel = i;
            else if (secondBel < 0) secondBel = i;
            continue;
        }
        if (c != u'\n') continue;
        if (firstBel < 0) {
            d->SetValue(SharedText(QStringView(p + lineStart, i - lineStart)), QString());
        } else {
            const qsizetype valueEnd = secondBel < 0 ? i : secondBel;
            d->SetValue(SharedText(QStringView(p + lineStart, firstBel - lineStart)),
                        SharedText(QStringView(p + firstBel + 1, valueEnd - firstBel - 1)));
        }
        framework::YieldToBackgroundTasks();
        lineStart = i + 1;
        firstBel = secondBel = -1;
    }
    return d;
}

QString GetValueSafely(const framework::DictionaryPtr& d, const QString& key) {
    const framework::Dictionary& dict = Deref(d);
    if (!dict.HasKey(key)) return QString();
    return MediaUtils::DecodeString(dict.Value(key));
}

bool MatchDictValue(const framework::DictionaryPtr& d, const QString& key, const QString& value) {
    const framework::Dictionary& dict = Deref(d);
    return dict.HasKey(key) && framework::EqualsNoCase(dict.Value(key), value);
}

// ---- Table text -------------------------------------------------------------

QString ListBoxToString(const framework::ListBoxContent* lb) {
    if (!lb) throw framework::NilObjectException(QStringLiteral("Nil list box"));
    const int rows = lb->ListCount();
    const int columns = lb->ColumnCount();
    QString out;
    if (lb->SaveHeadings()) {
        for (int col = 0; col < columns; ++col) {
            if (col > 0) out += kCellSeparator;
            out += lb->Heading(col);
            framework::YieldToBackgroundTasks();
        }
        // The heading row is separated from the data rows; with no data rows it
        // ends the text, so that reading it back gives no empty data row.
        if (rows > 0) out += kRowSeparator;
    }
    for (int row = 0; row < rows; ++row) {
        if (row > 0) out += kRowSeparator;
        for (int col = 0; col < columns; ++col) {
            if (col > 0) out += kCellSeparator;
            out += lb->Cell(row, col);
            framework::YieldToBackgroundTasks();
        }
        framework::YieldToBackgroundTasks();
    }
    return out;
}

void StringToListBox(const QString& s, framework::ListBoxContent* lb) {
    if (!lb) throw framework::NilObjectException(QStringLiteral("Nil list box"));
    lb->DeleteAllRows();
    const QStringList rows = framework::Fields(s, QString(kRowSeparator));

    // A list with a variable column count takes it from the first row, which as
    // written holds one cell per column (an empty first row is one empty cell).
    // The empty text tells no count, so the list keeps the one it has.
    if (lb->VariableColumnCount() && !rows.isEmpty()) {
        const qsizetype cells = rows.first().count(kCellSeparator) + 1;
        lb->SetColumnCount(static_cast<int>(qMin<qsizetype>(cells, framework::kMaxListColumns)));
    }
    const int columns = lb->ColumnCount();

    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QList<QStringView> cells = QStringView(rows[i]).split(kCellSeparator);
        const auto cell = [&cells](int j) { return j < cells.size() ? cells[j].toString() : QString(); };
        if (i == 0 && lb->SaveHeadings()) {
            for (int col = 0; col < columns; ++col) {
                lb->SetHeading(col, cell(col));
                framework::YieldToBackgroundTasks();
            }
            continue;
        }
        lb->AddRow(cell(0));
        const int newRow = lb->ListCount() - 1;
        for (int col = 1; col < columns; ++col) {
            lb->SetCell(newRow, col, cell(col));
            framework::YieldToBackgroundTasks();
        }
        framework::YieldToBackgroundTasks();
    }
}

QString ListBoxCell(const QString& s, qint32 row, qint32 col) {
    return framework::NthField(framework::NthField(s, QString(kRowSeparator), row), QString(kCellSeparator), col);
}

qint32 ListBoxRowCount(const QString& s) { return framework::CountFields(s, QString(kRowSeparator)); }

} // namespace DictionaryUtils
