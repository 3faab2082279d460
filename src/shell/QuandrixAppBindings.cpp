// The control bindings of the application object: the table from a window's
// control to the setting key it edits, read from Resources/field_bindings.txt.

#include <optional>

#include "framework/Control.h"
#include "framework/FolderItem.h"
#include "framework/RuntimeException.h"
#include "framework/TextFile.h"
#include "runtime/RuntimeHooks.h"
#include "shell/QuandrixApp.h"

namespace {

// The bindings text, once read; nothing until the first read.
std::optional<QString> permaText;

} // namespace

QString QuandrixApp::BindingKey(const QString& section, const framework::Control& control) {
    return RuntimeHooks::BindingKey(section, control);
}

QString QuandrixApp::field_bindings() {
    if (!permaText) {
        permaText = QString();
        try {
            const framework::FolderItem file =
                framework::FolderItem::ResourcesFolder().Child(QStringLiteral("field_bindings.txt"));
            if (file.Exists() && !file.IsDirectory()) permaText = framework::ReadText(file);
        } catch (const framework::RuntimeException&) {
            // An unreadable file counts as none: the dialogs then bind nothing.
        }
    }
    return *permaText;
}

void QuandrixApp::ForgetBindingsTextForTesting() { permaText.reset(); }

framework::DictionaryPtr QuandrixApp::ParseBindings(const QString& text) {
    framework::DictionaryPtr table = framework::NewDictionary();
    QString unified = text;
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString section;
    for (const QString& line : unified.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) {
            // A header without "]" names the rest of its line.
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            section = line.mid(1, close < 0 ? -1 : close - 1);
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) continue;
        const QString key = line.left(equals);
        const QString value = line.mid(equals + 1);
        if (key.isEmpty() || value.isEmpty()) continue;
        table->SetValue(section + QLatin1Char('|') + key, value);
    }
    return table;
}

void QuandrixApp::InitBindings() { ControlBindings = ParseBindings(field_bindings()); }

QString QuandrixApp::GetBinding(const QString& section, const framework::Control& control) const {
    return GetBinding(BindingKey(section, control));
}

void QuandrixApp::SetBinding(const QString& section, const framework::Control& control, const QString& value) {
    SetBinding(BindingKey(section, control), value);
}

void QuandrixApp::ClearBinding(const QString& section, const framework::Control& control) {
    SetBinding(section, control, QString());
}

QString QuandrixApp::GetBinding(const QString& key) const {
    return ControlBindings ? ControlBindings->Lookup(key) : QString();
}

void QuandrixApp::SetBinding(const QString& key, const QString& value) {
    if (!ControlBindings) ControlBindings = framework::NewDictionary();
    ControlBindings->SetValue(key, value);
}

void QuandrixApp::ClearBinding(const QString& key) { SetBinding(key, QString()); }
