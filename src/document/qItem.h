#pragma once

#include <QString>
#include <memory>

#include "framework/Dictionary.h"
#include "framework/Report.h"

class qSection;
class qItem;
using qItemPtr = std::shared_ptr<qItem>;

// An item of a section: one of the nine item kinds with its settings. The item
// belongs to MySection, which owns it: the section sets MySection when it
// inserts the item and makes it nil when it takes the item out or ends. An item
// copied for the clipboard (DeepClone without a section) has none.
class qItem {
public:
    // A new item of section, focused alone in its document. Its settings are an
    // empty dictionary until it is created, loaded or cloned.
    explicit qItem(qSection* section);
    // An item of section that takes over settings read from a file: no focus
    // changes (the loader sets the focus once at the end). Its fields are built by
    // FromDictionary(nullptr) afterwards. Nil settings throw NilObjectException.
    struct ForLoading {};
    qItem(qSection* section, framework::DictionaryPtr settings, ForLoading);
    ~qItem();
    qItem(const qItem&) = delete;
    qItem& operator=(const qItem&) = delete;

    // ---- fields -----------------------------------------------------------------
    QString ColumnName;
    QString Description;
    bool Focus = false;
    QString ItemType;
    qSection* MySection = nullptr;
    bool RecordResponse = false;

    // The settings dictionary (never nil; empty until Create, FromString or
    // FromDictionary, or a clone fills it).
    const framework::DictionaryPtr& GetSettings() const { return Settings; }
    // The settings hold every key a record of the questionnaire file needs, as
    // the last FromDictionary found, and have not changed since (a shared
    // dictionary does not change: it stops being shared).
    bool SettingsKnownWhole() const {
        return Settings && Settings.get() == settingsTakenWhole && Settings->IsShared();
    }

    // ---- the questionnaire file ---------------------------------------------------
    QString AsString() const;
    void FromDictionary(const framework::DictionaryPtr& d);
    void FromString(const QString& s);

    // ---- item behaviour -------------------------------------------------------------
    bool Create(const QString& itemType);
    bool Edit();
    bool EditConditions();
    bool EditTiming();
    void GetDescription();
    QString GetSetting(const QString& key);
    bool Include(const framework::DictionaryPtr& results);
    bool initiallyVisible();

    // ---- structure edits and names ------------------------------------------------------
    // A copy made for section (not put into it); with section nil a detached
    // copy that changes no document. Nil, with the failure noted in report, when
    // it cannot be made.
    qItemPtr DeepClone(qSection* section, framework::Report& report) const;
    QString GetColumnName();
    void SetColumnName(const QString& name);

    // ---- HTML export ---------------------------------------------------------------------
    QString AsHTML();

protected:
    framework::DictionaryPtr Settings;

private:
    // The settings FromDictionary found every needed key in.
    const framework::Dictionary* settingsTakenWhole = nullptr;
    // DeepClone's copy. The new item's constructor clears every focus of the
    // section's document; a section copying its items has just done so, and
    // its copies do it only once (clearDocumentFocus false for the others).
    qItemPtr Clone(qSection* section, bool clearDocumentFocus) const;

    friend class qDoc;
    friend class qSection;
};
