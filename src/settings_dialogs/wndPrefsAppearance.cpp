// The "Appearance" page of the questionnaire settings: the font field and its
// three menus kept in step, the colour fields with their swatches, the preview.

#include <QPainter>
#include <QScopedValueRollback>

#include "document/MediaUtils.h"
#include "framework/Canvas.h"
#include "framework/ChooserSeam.h"
#include "framework/FontSeam.h"
#include "framework/Label.h"
#include "framework/PopupMenu.h"
#include "framework/Rectangle.h"
#include "framework/Strings.h"
#include "framework/TextField.h"
#include "settings_dialogs/wndPrefs.h"

QString wndPrefs::ColorText(const QColor& color) {
    return QString::asprintf("%02X%02X%02X", color.red(), color.green(), color.blue());
}

QStringList wndPrefs::FontNames() const {
    QStringList names = edtFontOptions->Text().split(QLatin1Char(','));
    for (QString& name : names) name = name.trimmed();
    return names;
}

void wndPrefs::MakeFontPopupMenu(framework::PopupMenu* popup) {
    // In the order the system lists them; a font missing from this computer is
    // still kept in the font field, and its menu then shows no choice.
    popup->AddRows(framework::InstalledFonts());
    popup->AddRows({QStringLiteral("serif"), QStringLiteral("sans-serif")});
}

void wndPrefs::popFontOption_Change(int index) {
    UpdateFontSpec();
    if (index == 0) cnvPreview->update();
}

void wndPrefs::UpdateFontSpec() {
    if (BlockUpdates) return;
    // While set, the partner's handler returns at once.
    const QScopedValueRollback<bool> block(BlockUpdates, true);
    const QStringList names = FontNames();
    QStringList texts;
    for (int n = 0; n < 3; ++n) {
        framework::PopupMenu* popup = popFontOption[n];
        QString slot = popup->Text();
        if (slot.isEmpty()) {
            slot = names.value(n);
            for (int row = 0; row < popup->ListCount(); ++row) {
                if (framework::EqualsNoCase(popup->List(row), slot)) {
                    popup->SetListIndex(row);
                    break;
                }
            }
        }
        texts.append(slot);
    }
    edtFontOptions->SetText(texts.join(QStringLiteral(", ")));
    edtFontOptions->SetSelStart(0);
    edtFontOptions->SetSelLength(1000);
}

void wndPrefs::edtFontOptions_TextChange() {
    if (BlockUpdates) return;
    // While set, the partner's handler returns at once.
    const QScopedValueRollback<bool> block(BlockUpdates, true);
    const QStringList names = FontNames();
    for (int n = 0; n < 3; ++n) {
        framework::PopupMenu* popup = popFontOption[n];
        const QString name = names.value(n);
        if (framework::EqualsNoCase(popup->Text(), name)) continue;
        // The last equal row is the one chosen; none equal leaves no choice.
        int chosen = -1;
        for (int row = 0; row < popup->ListCount(); ++row)
            if (framework::EqualsNoCase(popup->List(row), name)) chosen = row;
        popup->SetListIndex(-1);
        if (chosen >= 0) popup->SetListIndex(chosen);
    }
}

void wndPrefs::edtColor_TextChange(int index) {
    rectColor[index]->SetFillColor(MediaUtils::HTMLcolor(edtColor[index]->Text()));
    cnvPreview->update();
}

void wndPrefs::edtColor_LostFocus(int index) {
    edtColor[index]->SetText(ColorText(rectColor[index]->FillColor().ToQColor()));
}

void wndPrefs::rectColor_MouseUp(int index) {
    QColor color = rectColor[index]->FillColor().ToQColor();
    if (!framework::ChooserSeam::Get().SelectColor(txtColor[index]->Text(), color)) return;
    rectColor[index]->SetFillColor(color);
    edtColor[index]->SetText(ColorText(color));
    cnvPreview->update();
}

void wndPrefs::cnvPreview_Paint(QPainter& g) {
    const int w = cnvPreview->width();
    const int h = cnvPreview->height();
    const QColor background = rectColor[0]->FillColor().ToQColor();
    const QColor header = rectColor[1]->FillColor().ToQColor();
    const QColor text = rectColor[2]->FillColor().ToQColor();
    const QColor alert = rectColor[3]->FillColor().ToQColor();
    g.fillRect(0, 0, w, 24, header);
    // The page ends 24 pixels above the bottom, which stays blank.
    g.fillRect(0, 24, w, h - 48, background);
    g.setPen(text);
    // The first name as typed, up to its comma; a font not installed is drawn in
    // the one the system puts in its place.
    QFont font = cnvPreview->font();
    font.setFamily(edtFontOptions->Text().section(QLatin1Char(','), 0, 0));
    font.setBold(true);
    g.setFont(font);
    g.drawText(4, 18, QStringLiteral("Heading"));
    font.setBold(false);
    g.setFont(font);
    for (int k = 0; k < 4; ++k) {
        if (k == 2) {
            g.fillRect(0, 72, w, 24, alert);
            g.setPen(text);
            g.drawText(4, 90, QStringLiteral("Fill this in!"));
        } else {
            g.drawText(4, 24 * k + 40, QStringLiteral("Sample Text"));
        }
    }
}
