#pragma once

// The documents the run tests run: the table texts of settings, items added to
// a section of a document, a document of sections to run, the settings that
// make a section skipped, iterating or protected, the passwords a participant
// gives, and the run's data file. Nothing here needs a window.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QChar>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <utility>

#include "document/qDoc.h"
#include "document/qItem.h"
#include "document/qSection.h"
#include "framework/FolderItem.h"

namespace runtest {

// Cells of a table row are separated by chr(4), rows by chr(5).
inline const QString kCell = QString(QChar(4));
inline const QString kRow = QString(QChar(5));

inline QString Table(std::initializer_list<QStringList> rows) {
    QStringList out;
    for (const QStringList& row : rows) out.append(row.join(kCell));
    return out.join(kRow);
}

using Settings = std::initializer_list<std::pair<QString, QString>>;

// A new item of kind at the end of the section, recording into column.
inline std::shared_ptr<qItem> AddItem(qDoc& doc, int section, const QString& kind, const QString& column,
                                      Settings settings = {}) {
    qSection* s = doc.Sections[section].get();
    auto item = std::make_shared<qItem>(s);
    item->ItemType = kind;
    item->GetSettings()->SetValue(QStringLiteral("ItemType"), kind);
    item->SetColumnName(column);
    for (const auto& [key, value] : settings) item->GetSettings()->SetValue(key, value);
    s->InsertItem(s->Items.size(), item);
    return item;
}

// A new document of n empty sections, in a folder of its own.
inline std::unique_ptr<qDoc> SectionsDocument(int sections) {
    auto doc = std::make_unique<qDoc>();
    doc->TakeAllSections();
    for (int i = 0; i < sections; ++i) doc->InsertSection(i, std::make_shared<qSection>(doc.get()));
    return doc;
}

// A document of n empty sections in its own folder, with a random variable whose
// only value is "A", so that every run's results start with group = RANDOM=A.
inline std::unique_ptr<qDoc> RunDocument(int sections) {
    auto doc = SectionsDocument(sections);
    doc->Settings->SetValue(QStringLiteral("RandomVariables"), QStringLiteral("group") + kCell + QStringLiteral("A,1"));
    return doc;
}

// Answers the password prompts from a queue (no, once it is empty) and records
// their messages. Every prompt asks for the password "secret", with 5 tries.
struct PasswordAnswers {
    bool Answer(const QString& message, const QString& password, int tries) {
        prompts << message;
        EXPECT_EQ(password, "secret");
        EXPECT_EQ(tries, 5);
        return !queued.isEmpty() && queued.takeFirst();
    }

    QList<bool> queued;
    QStringList prompts;
};

// What the run tests do with the document they run, held in doc.
class RunDocumentHelpers {
protected:
    // A document of n sections (RunDocument) whose forward button the
    // completion rule never holds back.
    qDoc& MakeDoc(int sections) {
        doc = RunDocument(sections);
        doc->Settings->SetValue(QStringLiteral("ForwardEnabledOnCompletion"), QStringLiteral("FALSE"));
        return *doc;
    }

    void Set(int section, const QString& key, const QString& value) const {
        doc->Sections[section]->GetSettings()->SetValue(key, value);
    }
    void Set(int section, Settings settings) const {
        for (const auto& [key, value] : settings) Set(section, key, value);
    }
    // The section is left out of every run of this document.
    void Skip(int section) const {
        Set(section, QStringLiteral("Conditions"), QStringLiteral("group") + kCell + "=" + kCell + "A");
    }
    // The section iterates over the data rows a, b and c in the given order.
    void Iterate(int section, const QString& count, const QString& order = QStringLiteral("In Order")) const {
        Set(section, QStringLiteral("Iterate"), QStringLiteral("TRUE"));
        Set(section, QStringLiteral("NumberOfIterations"), count);
        Set(section, QStringLiteral("IterationOrder"), order);
        Set(section, QStringLiteral("IterationData"), "word" + kRow + "a" + kRow + "b" + kRow + "c");
    }
    // The section, called name, asks for the password "secret".
    void Protect(int section, const QString& name) const {
        Set(section, QStringLiteral("SectionName"), name);
        Set(section, QStringLiteral("PasswordRequired"), QStringLiteral("TRUE"));
        Set(section, QStringLiteral("Password"), QStringLiteral("secret"));
    }
    std::shared_ptr<qItem> AddItem(int section, const QString& kind, const QString& column,
                                   Settings settings = {}) const {
        return runtest::AddItem(*doc, section, kind, column, settings);
    }

    // The one data file of the run in the document's folder ("Data", or "Test
    // Data"); "<none>" when there is not exactly one.
    QByteArray DataFile(const QString& folder = QStringLiteral("Data")) const {
        const QList<framework::FolderItem> files = doc->location.Child(folder).Children();
        if (files.size() != 1) return QByteArray("<none>");
        QFile file(files[0].Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    std::unique_ptr<qDoc> doc;
};

} // namespace runtest
