/*
 * Creates sections three ways (new in a document, ready for loading, or detached) and turns their
 * settings to and from the questionnaire file's text. FromDictionary is the step that refreshes
 * the title, description and iteration order from the settings.
 */
#include "document/qSection.h"

#include "document/DictionaryUtils.h"
#include "document/qDoc.h"
#include "document/qItem.h"
#include "framework/RuntimeException.h"

qSection::qSection(qDoc* doc) : MyDoc(doc) {
    if (doc == nullptr) throw framework::NilObjectException(QStringLiteral("A section needs a document."));
    Settings = framework::NewDictionary();
    Settings->SetValue(QStringLiteral("SectionName"), doc->UniqueSectionName());
    Settings->SetValue(QStringLiteral("IncludeOrSkip"), QStringLiteral("Include"));
    FromDictionary(nullptr);
    doc->FocusItem(-1, -1);
    Focus = true;
}

qSection::qSection(qDoc* doc, ForLoading) : MyDoc(doc) {
    if (doc == nullptr) throw framework::NilObjectException(QStringLiteral("A section needs a document."));
    Settings = framework::NewDictionary();
}

qSection::qSection(Detached) : Settings(framework::NewDictionary()) {}

// Only items still pointing here are cleared, so an item already moved to another section keeps
// its new MySection.
qSection::~qSection() {
    for (const qItemPtr& item : Items)
        if (item && item->MySection == this) item->MySection = nullptr;
}

QString qSection::AsString() const { return DictionaryUtils::DictionaryToString(Settings); }

void qSection::FromDictionary(const framework::DictionaryPtr& d) {
    // Cleared first: if the throw below is reached, SettingsKnownWhole reports false.
    settingsTakenWhole = nullptr;
    // A nil d rereads the current settings, as after an edit.
    if (d) Settings = d;
    if (!Settings) throw framework::NilObjectException(QStringLiteral("The section has no settings."));
    // The stored text itself, not decoded: it is the label of the section's row.
    Title = Settings->Value(QStringLiteral("SectionName"));
    settingsTakenWhole = Settings.get();
    GetDescription();
    // May throw RuntimeException after the title, description and settingsTakenWhole have already
    // been updated.
    InitIterations();
}

void qSection::FromString(const QString& s) { FromDictionary(DictionaryUtils::StringToDictionary(s)); }
