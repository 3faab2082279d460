#pragma once

// A settings-dialog runner for document tests: it records every dialog asked for
// and answers like the author would, either saving (after writing the values the
// test gives into the very dictionary it was handed, as the dialog's Save does)
// or cancelling (leaving the dictionary untouched).

#include <QList>
#include <QString>
#include <functional>
#include <utility>

#include "document/DocumentHooks.h"
#include "framework/Dictionary.h"

namespace documenttest {

class FakeDialogRunner {
public:
    struct Call {
        QString windowClass;
        framework::DictionaryPtr settings; // the dictionary handed over
        qDoc* doc = nullptr;
        framework::Dictionary seen;        // its content when the dialog opened
    };

    FakeDialogRunner() {
        DocumentHooks::SetSettingsDialogRunner(
            [this](const QString& windowClass, const framework::DictionaryPtr& settings, qDoc* doc) {
                calls.append({windowClass, settings, doc, settings ? *settings : framework::Dictionary()});
                if (!save_) return false;
                for (const auto& [key, value] : saved_) settings->SetValue(key, value);
                if (alsoDo_) alsoDo_(*settings);
                return true;
            });
    }
    ~FakeDialogRunner() { DocumentHooks::SetSettingsDialogRunner(nullptr); }
    FakeDialogRunner(const FakeDialogRunner&) = delete;
    FakeDialogRunner& operator=(const FakeDialogRunner&) = delete;

    // The next dialogs are saved with these values written.
    void Save(QList<std::pair<QString, QString>> values = {},
              std::function<void(framework::Dictionary&)> alsoDo = nullptr) {
        save_ = true;
        saved_ = std::move(values);
        alsoDo_ = std::move(alsoDo);
    }
    // The next dialogs are cancelled.
    void Cancel() { save_ = false; }

    QList<Call> calls;

private:
    bool save_ = false;
    QList<std::pair<QString, QString>> saved_;
    std::function<void(framework::Dictionary&)> alsoDo_;
};

} // namespace documenttest
