// A section as an HTML page, filled into the template "section.html".

#include "document/MediaUtils.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/RuntimeException.h"
#include "framework/Strings.h"

namespace {

// Plain text (a folder name, a section title) as HTML text. "%" is written as a
// reference too, so that a name holding "%Items%" is not taken for a placeholder
// by a later replacement.
QString HtmlText(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '%': out += QLatin1String("&#37;"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

QString qSection::AsHTML(framework::Report& report) {
    if (MyDoc == nullptr) throw framework::NilObjectException(QStringLiteral("The section has no document."));
    const bool showSection = framework::EqualsNoCase(MyDoc->GetSetting(QStringLiteral("ShowSection")), QStringLiteral("TRUE"));
    const bool showProgress = framework::EqualsNoCase(MyDoc->GetSetting(QStringLiteral("ShowProgress")), QStringLiteral("TRUE"));
    const qint32 index = MyIndex();

    QString t = MediaUtils::LoadTemplate(QStringLiteral("section.html"), report);
    MediaUtils::ReplaceInTemplate(t, QStringLiteral("DocumentTitle"), HtmlText(MyDoc->location.Name()));
    MediaUtils::ReplaceInTemplate(t, QStringLiteral("SectionNumber"), framework::Str(index));
    MediaUtils::ReplaceInTemplate(t, QStringLiteral("SectionName"),
                                  showSection ? QStringLiteral("<h3>") + HtmlText(Title) + QStringLiteral("</h3>") : QString());
    MediaUtils::ReplaceInTemplate(t, QStringLiteral("Progress"),
                                  showProgress ? framework::Str(index + 1) + QStringLiteral("/")
                                                     + framework::Str(qint64(MyDoc->Sections.size()))
                                               : QString());
    QString items;
    for (const qItemPtr& item : Items) {
        items += item->AsHTML();
        items += QLatin1Char('\r');
    }
    MediaUtils::ReplaceInTemplate(t, QStringLiteral("Items"), items);
    return t;
}
