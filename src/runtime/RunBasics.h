#pragma once

// Small pieces the run's and the run window's files share: saturating
// arithmetic of the page's positions and sizes, flag settings, the value part of
// a stored answer, the parts of an answer control's binding, and the check that
// a builder made its control.

#include <QString>
#include <QtGlobal>
#include <utility>

#include "document/qItem.h"
#include "framework/RuntimeException.h"
#include "framework/Strings.h"

namespace RunBasics {

// A position or size drops its fraction and saturates.
inline qint32 Whole(double value) { return framework::ToInt32(value); }
inline qint32 Sum(qint64 a, qint64 b) { return Whole(double(a) + double(b)); }

// A flag setting is on only when it reads "TRUE", in any letter case.
inline bool IsTrue(const QString& setting) { return framework::EqualsNoCase(setting, QStringLiteral("TRUE")); }
inline bool Flag(qItem& item, const QString& key) { return IsTrue(item.GetSetting(key)); }

// The value part of a stored answer ("choice=value"): everything after the
// first "=", so that a value holding "=" is kept whole; "" without one.
inline QString ValuePart(const QString& stored) {
    const qsizetype at = stored.indexOf(QLatin1Char('='));
    return at < 0 ? QString() : stored.mid(at + 1);
}

// A binding "column=value" split at its first "=": the value is everything
// after it, so that a value holding "=" is recorded whole (and found again when
// the page is shown once more).
inline std::pair<QString, QString> SplitBinding(const QString& binding) {
    const qsizetype at = binding.indexOf(QLatin1Char('='));
    if (at < 0) return {binding, QString()};
    return {binding.left(at), binding.mid(at + 1)};
}

// A builder that failed has said so; what the caller needs of its control is
// then missing.
template <class T>
T* Made(T* control, const char* builder) {
    if (control == nullptr) throw framework::NilObjectException(QString::fromLatin1(builder));
    return control;
}

} // namespace RunBasics
