#pragma once

#include <QList>
#include <memory>

#include "framework/Report.h"

class qSection;
class qItem;
using qSectionPtr = std::shared_ptr<qSection>;
using qItemPtr = std::shared_ptr<qItem>;

// The in-memory clipboard of the editor's Copy, Cut and Paste: deep copies of the
// copied sections and of the copied items outside them, top to bottom.
// qDoc::PasteScrap pastes fresh copies of what the current clipboard holds and
// never changes it.
//
// The application object owns the clipboard of the running program and installs
// it with Install at start-up; until one is installed (and in tests) a clipboard
// of this module serves.
//
// What the clipboard holds are detached copies (DeepClone without a document or
// section): they refer to no document, so closing the one they came from leaves
// them whole, and making them changes nothing in it.
class Scrap {
public:
    QList<qSectionPtr> ScrapSections;
    QList<qItemPtr> ScrapItems;

    // Neither list holds anything.
    bool IsEmpty() const { return ScrapSections.isEmpty() && ScrapItems.isEmpty(); }
    void Clear();
    // Empties the clipboard and fills it with detached copies of sections and of
    // items, in the order given (the editor's Copy). A copy that fails is noted
    // in report and left out.
    void Fill(const QList<const qSection*>& sections, const QList<const qItem*>& items, framework::Report& report);

    // The clipboard that pasting reads.
    static Scrap& Current();
    // Makes scrap the current clipboard (the caller keeps owning it and must
    // install another before it goes away); nullptr goes back to the module's own.
    static void Install(Scrap* scrap);
};
