#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <set>

#include "framework/Color.h"
#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/Report.h"

class qSection;
class qItem;
class QuestionnaireRecordReader;
namespace framework {
class BackgroundWrite;
}
using qSectionPtr = std::shared_ptr<qSection>;
using qItemPtr = std::shared_ptr<qItem>;

// A questionnaire: the document settings and the ordered sections, each with its
// ordered items. Everything stored lives as text in the settings dictionaries of
// the document, its sections and its items; the other fields are caches rebuilt
// from them, or state of editing or of a run. The document lives in a document
// folder: a new one in a folder of its own in the temporary folder until the
// author saves it somewhere.
class qDoc {
public:
    // A new, untitled questionnaire: default settings, one section, its own
    // temporary folder and the first undo snapshot. What it has to tell (a
    // snapshot that could not be written) is noted in report; without one it is
    // dropped.
    explicit qDoc(framework::Report& report);
    qDoc();
    // What a document folder is opened for. Editing resumes its undo history
    // ("Undo Files", made once the questionnaire file has loaded completely). A
    // run only reads the questionnaire: it leaves the history alone and writes
    // nothing outside its data folder.
    enum class Opening { ForEditing, ForRun };
    // Opens a document folder (LoadFromFolder); what the opening has to tell is
    // noted in report. Without a report it is dropped: FileDamaged() still
    // tells whether the questionnaire loaded completely.
    qDoc(const framework::FolderItem& folder, framework::Report& report, Opening opening = Opening::ForEditing);
    explicit qDoc(const framework::FolderItem& folder, Opening opening = Opening::ForEditing);
    ~qDoc();
    qDoc(const qDoc&) = delete;
    qDoc& operator=(const qDoc&) = delete;

    // ---- fields -------------------------------------------------------------
    bool Dirty = false;
    framework::FolderItem location;
    framework::DictionaryPtr Results;        // the current run's results; nil outside a run
    QList<qSectionPtr> Sections;
    framework::DictionaryPtr Settings;
    framework::FolderItem undoLocation;

    bool IsTempFolder() const { return TempFolder; }
    qint32 GetUndoCurrent() const { return UndoCurrent; }
    qint32 GetUndoMax() const { return UndoMax; }

    // ---- life cycle and settings ----------------------------------------------
    void Close();
    // Close, telling in report a snapshot that could not be written since the
    // last change, undo step or save.
    void Close(framework::Report& report);
    bool Edit();
    QString GetSetting(const QString& key) const;

    // ---- the questionnaire file -----------------------------------------------
    QString AsString();
    // The bytes of the questionnaire file: AsString in UTF-8, built without the
    // whole text.
    QByteArray AsUtf8();
    void FromDictionary(const framework::DictionaryPtr& d);
    void FromString(const QString& s);
    // Loading, saving and the undo steps note in report what the author is to be
    // told (a file that could not be read, or only in part; a save that failed),
    // in the order it happened, and show nothing.
    void LoadFromFile(const framework::FolderItem& file, framework::Report& report);
    // Loads the questionnaire file text in bytes (the content of a file named
    // fileName, the name messages give) as LoadFromFile loads a file: false when
    // the text was damaged or the reading stopped part-way (noted in report),
    // and a document that took over only part of it is marked as such.
    bool LoadFromBytes(QByteArray bytes, const QString& fileName, framework::Report& report);
    void LoadFromFolder(const framework::FolderItem& folder, Opening opening, framework::Report& report);
    // Writes "form.qdx" (a document never saved asks for a folder first, as
    // SaveAs). A document that holds only part of its file (FileDamaged) asks
    // replaceDamaged ("Replace") first and is saved only when it answers yes;
    // an empty replaceDamaged is no. True when the file was written; on any
    // failure Dirty stays as it was and report says why.
    bool Save(const framework::Answerer& replaceDamaged, framework::Report& report);
    // Lets the author choose a new document folder, moves (a new document) or
    // copies (a saved one) the document folder there and saves. False when
    // cancelled, refused or failed (report says why); the document then stays
    // where it was.
    bool SaveAs(framework::Report& report);
    // The questionnaire file could not be read completely when the folder was
    // opened, or a load (an undo step among them) stopped part-way: the document
    // holds only part of the questionnaire, and the next Save asks before it
    // replaces the file.
    bool FileDamaged() const { return FileWasDamaged; }

    // For tests: when set, called with the number of each record of a
    // questionnaire file before it is read. What it throws ends the load as a
    // failure at that record would (running out of memory, say).
    using RecordProbe = void (*)(int record);
    static RecordProbe recordProbeForTesting;
    // For tests: when set, called as a change's snapshot is taken, with
    // "removed" once the snapshots it replaces are removed and "written" once
    // it is written (or handed to the thread that writes it, or could not be).
    using SnapshotProbe = void (*)(const char* step);
    static SnapshotProbe snapshotProbeForTesting;

    // ---- undo snapshots -------------------------------------------------------
    // Snapshot numbers above this, from file names or from the file's setting,
    // are not taken seriously.
    static constexpr qint32 kMaxUndoNumber = 1000000;
    void Undo(framework::Report& report);
    bool UndoAvailable() const;
    void UndoInitialize(framework::Report& report);
    qint32 UndoLatest(framework::Report& report);
    void UndoRedo(framework::Report& report);
    bool UndoRedoAvailable() const;
    // Writes the snapshot of a change just made; one that cannot be written is
    // noted in report, and the history goes on with a gap at its number, where
    // Undo stops (the state that number held before is gone, or, where its file
    // could not be removed, passed over for the rest of the program's session).
    // The redo steps the change replaces go before it is written: the program
    // stopped at any instant leaves none from which Undo would step into the
    // change. A snapshot of at least backgroundSnapshotBytes is written by a
    // thread of its own, so that a change to a large questionnaire does not
    // wait for the disk: what stops it before its bytes are handed over (a
    // folder in its place) is noted at once, what stops it later with the next
    // change, undo step or save. Each snapshot is on disk whole before the next
    // is written and before an undo step reads the history; at any instant a
    // snapshot file is whole or not there.
    void UndoSave(framework::Report& report);
    static qsizetype backgroundSnapshotBytes;
    // No questionnaire file or snapshot larger than this is read.
    static qint64 fileByteLimit;
    // Returns once the snapshot taken last is on disk (or could not be written),
    // for readers of the snapshot files.
    void WaitForSnapshot() const;

    // ---- ownership ----------------------------------------------------------------
    // The ways a section goes into Sections and comes out: inserting makes this
    // document its MyDoc, taking it out makes MyDoc nil, so a section never refers
    // to a document that no longer holds it. i runs from 0 to the number of
    // sections (inserting) or below it (taking); outside, OutOfBoundsException.
    void InsertSection(qsizetype i, qSectionPtr section);
    qSectionPtr TakeSection(qsizetype i);
    // Takes every section out (loading does before it reads; the document's end).
    void TakeAllSections();

    // ---- structure edits --------------------------------------------------------
    // What cannot be done (an index out of range, a copy that fails) is noted in
    // report and changes nothing, or, where part was done, keeps that part. The
    // edits that add copies check the column names afterwards, asking
    // renameColumn as MakeColumnNamesUnique does.
    void DuplicateSection(qint32 i, const framework::Answerer& renameColumn, framework::Report& report);
    void FocusItem(qint32 section, qint32 item);
    void Move(qint32 fromSection, qint32 fromItem, qint32 toSection, qint32 toItem, framework::Report& report);
    qint32 NextAvailableSection(qint32 i, const framework::DictionaryPtr& results);
    void PasteScrap(qint32 section, qint32 item, const framework::Answerer& renameColumn, framework::Report& report);
    qint32 PreviousAvailableSection(qint32 i, const framework::DictionaryPtr& results);
    void RemoveItem(qint32 section, qint32 item, framework::Report& report);
    void RemoveSection(qint32 i, framework::Report& report);

    // ---- column and section names -----------------------------------------------
    qItemPtr FindColumnName(const QString& name);
    qSectionPtr FindSectionName(const QString& name);
    // Offers each later item of a column name used more than once for renaming:
    // rename is asked "Rename Column" for each, in document order, as one series,
    // and the item gets a free name when it answers yes (an empty rename renames
    // nothing). A failure is noted in report.
    void MakeColumnNamesUnique(const framework::Answerer& rename, framework::Report& report);
    // The same check after new copies went in: the copies are checked after every
    // other item, so where a copy shares a column name with an item that was
    // already there, the copy is the one offered for renaming.
    void MakeColumnNamesUnique(const QList<const qItem*>& copies, const framework::Answerer& rename,
                               framework::Report& report);
    QString UniqueColumnName();
    QString UniqueSectionName();

    // ---- random variables -------------------------------------------------------
    void SetRandomVariables(framework::DictionaryPtr& results);

    // ---- appearance ---------------------------------------------------------------
    framework::Color AlertColor();
    framework::Color BackgroundColor();
    framework::Color HeaderColor();
    qint32 LabelSize();
    bool TextBold();
    framework::Color TextColor();
    QString TextFont();
    qint32 TextSize();

protected:
    QString AvailableFont;                    // TextFont's cache; emptied by Edit
    bool TempFolder = false;
    qint32 UndoCurrent = -1;
    qint32 UndoMax = 0;

private:
    // The new document's settings, section, folder and first snapshot.
    void Create(framework::Report& report);
    // Reads a questionnaire file into the document; false when the file was
    // missing, unreadable or damaged, or the reading stopped part-way (noted in
    // report). A document that took over only part of the file is marked as
    // such.
    bool ReadQuestionnaireFile(const framework::FolderItem& file, framework::Report& report);
    // Lets go of sections taken out of the document; a large questionnaire's,
    // when nothing else holds them or their items, on a thread of its own.
    static void Discard(QList<qSectionPtr> sections);
    // Builds the document from the records of a questionnaire file named fileName.
    // size is the file's size in bytes. A file that cannot be read to its end
    // (a failing disk, a file that grows past fileByteLimit as it is read)
    // leaves the document as it was.
    bool ReadRecords(QuestionnaireRecordReader& records, const QString& fileName, framework::Report& report,
                     qsizetype size);
    // The document holds only part of fileName: it counts as changed, and Save
    // asks before it replaces "form.qdx".
    void MarkLoadIncomplete(const QString& fileName);
    // Asks replace whether "form.qdx" may be replaced all the same.
    bool ConfirmReplacingIncompleteLoad(const framework::Answerer& replace) const;
    // undoLocation := "Undo Files" of the document folder, without making it;
    // nil (and noted in report) when a link stands there.
    void LocateUndoFolder(framework::Report& report);
    // Steps to the snapshot of number n and loads it.
    void LoadSnapshot(qint32 n, framework::Report& report);
    framework::FolderItem SnapshotFile(qint32 n) const;
    // Whether Undo or Redo may step to snapshot n: its file is there and is not
    // a stale one.
    bool IsHistoryStep(qint32 n) const;
    // Snapshot n's file, when it is a file, holds a state this history has
    // left (its new snapshot could not be written, or the file could not be
    // removed): it is passed over from now on.
    void NoteStaleSnapshot(qint32 n);
    // Keeps the stale snapshots for a later opening of the same folder in
    // this session of the program, and forgets those whose file has gone.
    void RememberStaleSnapshots();
    // Whether snapshot n is there and holds the questionnaire the document
    // holds, as loaded from the file loadedFrom: the same bytes as that file,
    // or the same settings of the document (its place in the history aside),
    // the same sections and the same items, each with the same settings (a
    // section's outline state and the tab its window opens on aside, which
    // change without a snapshot). False when it cannot be read.
    bool SnapshotHoldsThisQuestionnaire(qint32 n, const framework::FolderItem& loadedFrom) const;
    // Stores the undo position in the settings, as the file records it.
    void PrepareForWriting();
    // Replaces file with the questionnaire file's bytes, written as they are
    // built. False when the file could not be written (noted in report, as
    // SaveText notes it); a record that cannot be written throws, and the file
    // is left as it was either way.
    bool WriteQuestionnaireFile(const framework::FolderItem& file, framework::Report& report);

    // Waits for the snapshot taken last; one that could not be written is noted
    // in report.
    void SettleSnapshot(framework::Report& report);

    bool FileWasDamaged = false;
    // The snapshots on disk are not of the history the opened file came from
    // (the one at its recorded place is missing or holds another questionnaire):
    // Undo and Redo reach none of them, and the next change begins the history
    // anew, leaving a gap below its snapshot.
    bool historyAfresh = false;
    // The snapshot being written in the background, until it is settled, and its number.
    std::shared_ptr<const framework::BackgroundWrite> pendingSnapshot;
    qint32 pendingSnapshotNumber = -1;
    // Numbers whose snapshot file is left from a state this history discarded
    // or from another history, because it could not be removed ("Undo Files"
    // not writable): Undo and Redo stop there as at a gap, and each change
    // tries to remove the files again.
    std::set<qint32> staleSnapshots;
    QString incompleteFile;  // the file that FileWasDamaged speaks of
    // The length of the questionnaire text read or written last: the room AsString and AsUtf8 reserve.
    qsizetype lastTextLength = 0;
};
