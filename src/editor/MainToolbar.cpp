/*
 * Builds the editor's toolbar from the kItems table, one ToolItem per row. Each item that is not a
 * separator gets a QToolButton, and a button with a drop-down also gets a narrow arrow button.
 * Items, buttons and arrows are kept in three vectors that stay aligned by position. A press is
 * forwarded to the toolbar's Action handler, a menu choice to DropDownMenuAction, and the first
 * show raises Open. MainToolbarCommands supplies those handlers: ConnectTo copies the commands
 * into shared storage, attaches the drop-down menus on Open, and dispatches presses by item name
 * and menu choices by caption, both without regard to case.
 */
#include "editor/MainToolbar.h"

#include <QGuiApplication>
#include <QToolButton>
#include <iterator>

#include "editor/EditorCommands.h"
#include "editor/RunCommands.h"
#include "framework/ChooserSeam.h"
#include "framework/RuntimeException.h"
#include "shell/Pictures.h"

namespace {

// The items in toolbar order.
struct ItemDesign {
    // The key that Press, Button and Arrow match against.
    const char* name;
    ToolStyle style;
    const char* caption;
    // Returns the item's pixmap; nullptr for separators, and the constructor calls it only for
    // items that are not separators.
    QPixmap (*icon)();
    const char* helpTag;
};

// The row order must match the properties array in the MainToolbar constructor, because each row
// fills the pointer at the same index; the static_assert there checks only the count. Positions 17
// (tbRun) and 18 (tbData) are also relied on by kRunPosition and kDataPosition.
const ItemDesign kItems[] = {
    {"tbSettings", ToolStyle::PushButton, "Settings", Pictures::SettingsIcon, "Global questionnaire settings"},
    {"ToolItem4", ToolStyle::Separator, "Untitled", nullptr, ""},
    {"tbSection", ToolStyle::PushButton, "New Section", Pictures::NewSectionIcon, "Add a section to your questionnaire"},
    {"ToolItem5", ToolStyle::Separator, "Untitled", nullptr, ""},
    {"tbText", ToolStyle::PushButton, "Text", Pictures::TextPromptIcon, "Add a text box to the current section"},
    {"tbImage", ToolStyle::PushButton, "Image", Pictures::ImagePromptIcon, "Add an image to the current section"},
    {"tbVideo", ToolStyle::PushButton, "Video/Audio", Pictures::VideoPromptIcon, "Add a video to the current section"},
    {"ToolItem8", ToolStyle::Separator, "Untitled", nullptr, ""},
    {"tbCategorical", ToolStyle::PushButton, "Categorical", Pictures::CategoricalIcon,
     "Add a multiple choice question to the current question"},
    {"tbContinuous", ToolStyle::PushButton, "Continuous", Pictures::ContinuousIcon,
     "Add a range-response question to the current section"},
    {"tbPickAll", ToolStyle::PushButton, "Pick All That Apply", Pictures::PickAllIcon, "Add a pick all that apply question"},
    {"tbTextResponse", ToolStyle::PushButton, "Text Response", Pictures::TextResponseIcon,
     "Add a text response question to the current section"},
    {"tbPickImage", ToolStyle::PushButton, "Pick Image", Pictures::PickImageIcon,
     "Add a pick image question to the current section"},
    {"ToolItem14", ToolStyle::Separator, "Untitled", nullptr, ""},
    {"tbTiming", ToolStyle::PushButton, "Timing", Pictures::ItemTimingIcon, ""},
    {"tbDelete", ToolStyle::PushButton, "Delete", Pictures::DeleteIcon, "Delete the current selection"},
    {"ToolItem16", ToolStyle::Separator, "Untitled", nullptr, ""},
    {"tbRun", ToolStyle::ButtonWithDropDown, "Run", Pictures::RunQuestionnaireIcon, "Test or Run the Questionnaire"},
    {"tbData", ToolStyle::DropDown, "Data", Pictures::ViewDataIcon, "View Test or Actual Data"},
};

// The menus hang from the items at these positions.
constexpr int kRunPosition = 17;
// Inserting or removing a row of kItems before these items shifts them, so both constants must
// move with it; AttachDropDownMenus indexes items_ with them directly.
constexpr int kDataPosition = 18;

// The item kind each item-adding button adds.
struct AddedKind {
    const char* name;
    const char* itemType;
};

// The type name passed to AddItem for each item-adding button; Press looks a name up here only
// after the settings and section names.
const AddedKind kAddedKinds[] = {
    {"tbText", "Text"},
    {"tbImage", "Picture"},
    {"tbVideo", "Video"},
    {"tbCategorical", "Multiple-Choice Question"},
    {"tbContinuous", "Range-Response Question"},
    {"tbPickImage", "Pick Image Question"},
    {"tbTextResponse", "Text-Response Question"},
    {"tbPickAll", "Pick All That Apply Question"},
};

// Names and captions are compared ignoring case, so "TBRUN" dispatches like "tbRun".
bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// An empty command is skipped, so a MainToolbarCommands with unset members simply does nothing for
// those presses.
void Run(const std::function<void()>& command) {
    if (command) command();
}

} // namespace

// ---- MainToolbar ------------------------------------------------------------------

MainToolbar::MainToolbar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    // Addresses of the public item pointers, in kItems order; the loop below stores each new
    // item's address through the entry at the same index.
    const ToolItem** properties[] = {
        &tbSettings, &ToolItem4,     &tbSection,    &ToolItem5,      &tbText,      &tbImage,    &tbVideo,
        &ToolItem8,  &tbCategorical, &tbContinuous, &tbPickAll,      &tbTextResponse, &tbPickImage, &ToolItem14,
        &tbTiming,   &tbDelete,      &ToolItem16,   &tbRun,          &tbData,
    };
    static_assert(std::size(properties) == std::size(kItems));
    for (size_t i = 0; i < std::size(kItems); ++i) {
        const ItemDesign& design = kItems[i];
        // The ToolItem lives on the heap and is owned by items_ after Append, so the stored raw
        // pointer stays valid when the vector grows.
        auto item = std::make_unique<ToolItem>();
        *properties[i] = item.get();
        item->Name = QString::fromLatin1(design.name);
        item->Style = design.style;
        item->Enabled = true;
        item->Caption = QString::fromLatin1(design.caption);
        item->HelpTag = QString::fromLatin1(design.helpTag);
        // Separators have a null icon function, so it is called only for other styles.
        if (design.style != ToolStyle::Separator) item->Icon = design.icon();
        Append(std::move(item));
    }
}

MainToolbar::~MainToolbar() = default;

framework::RecordOf<MainToolbar> MainToolbar::Record(const QString& name, const QRect& place) {
    // Captions of 10 points keep every item within the editor's 960 pixels.
    framework::RecordOf<MainToolbar> record(framework::ControlKind::Custom, name, place);
    record.Size(10)
        .Locks(true, true, true, false)
        .Make([](QWidget* parent) { return new MainToolbar(parent); });
    return record;
}

void MainToolbar::Append(std::unique_ptr<ToolItem> item) {
    // Taken before the move. The heap ToolItem does not move afterwards, so the click lambdas
    // below may capture this reference for as long as the toolbar lives.
    const ToolItem& added = *item;
    items_.push_back(std::move(item));
    QToolButton* button = nullptr;
    QToolButton* arrow = nullptr;
    // A separator gets no widget; nullptr is still pushed below so buttons_ and arrows_ keep one
    // entry per item.
    if (added.Style == ToolStyle::Separator) {
        addSeparator();
    } else {
        button = new QToolButton(this);
        button->setObjectName(added.Name);
        button->setText(added.Caption);
        button->setToolTip(added.HelpTag);
        button->setIcon(QIcon(added.Icon));
        button->setEnabled(added.Enabled);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        addWidget(button);
        // For a DropDown, the whole button opens the menu. PushButton and ButtonWithDropDown
        // presses go to Pressed and so to Action.
        if (added.Style == ToolStyle::DropDown) {
            connect(button, &QToolButton::clicked, this, [this, &added, button] { OpenMenu(added, button); });
        } else {
            connect(button, &QToolButton::clicked, this, [this, &added] { Pressed(added); });
        }
        // Only a button with a drop-down gets the extra arrow. Its menu opens below the main
        // button, not below the narrow arrow.
        if (added.Style == ToolStyle::ButtonWithDropDown) {
            arrow = new QToolButton(this);
            arrow->setObjectName(added.Name + QStringLiteral("Arrow"));
            arrow->setArrowType(Qt::DownArrow);
            arrow->setToolTip(added.HelpTag);
            arrow->setEnabled(added.Enabled);
            arrow->setAutoRaise(true);
            arrow->setMaximumWidth(14);
            arrow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
            addWidget(arrow);
            connect(arrow, &QToolButton::clicked, this, [this, &added, button] { OpenMenu(added, button); });
        }
    }
    // One entry per item, so a position into items_ indexes these two vectors too.
    buttons_.push_back(button);
    arrows_.push_back(arrow);
}

const ToolItem& MainToolbar::Item(int position) const {
    // Example: with the 19 items of kItems, positions 0 to 18 are valid and 19 throws.
    if (position < 0 || position >= Count())
        throw framework::OutOfBoundsException(QStringLiteral("MainToolbar::Item %1").arg(position));
    return *items_[size_t(position)];
}

// Linear scan with an exact, case-sensitive match. A separator's name yields its null entry, and
// an unknown name yields nullptr.
QToolButton* MainToolbar::Button(const QString& name) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->Name == name) return buttons_[i];
    return nullptr;
}

// Same scan as Button; nullptr unless the item is a ButtonWithDropDown.
QToolButton* MainToolbar::Arrow(const QString& name) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->Name == name) return arrows_[i];
    return nullptr;
}

void MainToolbar::AttachDropDownMenus() {
    // Found by position: the order of the items decides which carries which menu.
    ToolItem& run = *items_[kRunPosition];
    ToolItem& data = *items_[kDataPosition];
    // A menu is attached only when none is present, so a second call, or a menu set beforehand, is
    // kept as it is.
    if (!run.DropDownMenu)
        run.DropDownMenu = std::make_shared<const ToolMenu>(ToolMenu{
            QStringLiteral("Run Menu"),
            {QStringLiteral("Test Section"), QStringLiteral("Test All"), QStringLiteral("-"),
             QStringLiteral("Run Questionnaire")}});
    if (!data.DropDownMenu)
        data.DropDownMenu = std::make_shared<const ToolMenu>(ToolMenu{
            QStringLiteral("Data Menu"),
            {QStringLiteral("View Test Data"), QStringLiteral("View Actual Data"), QStringLiteral("View Completed Web Data"),
             QStringLiteral("-"), QStringLiteral("Clear Test Data")}});
}

void MainToolbar::showEvent(QShowEvent* event) {
    QToolBar::showEvent(event);
    // Qt sends a show event at every show; opened_ limits Open to the first one.
    if (opened_) return;
    opened_ = true;
    if (Open) Open(*this);
}

void MainToolbar::Pressed(const ToolItem& item) {
    if (Action) Action(*this, item);
}

void MainToolbar::OpenMenu(const ToolItem& item, QWidget* below) {
    // Nothing opens for an item without a menu, for example before AttachDropDownMenus has run.
    if (!item.DropDownMenu) return;
    // Held, so that a handler that replaced the menu cannot take it away meanwhile.
    const std::shared_ptr<const ToolMenu> menu = item.DropDownMenu;
    // The bottom-left corner of the widget, in screen coordinates, so the menu hangs just below
    // it.
    const QPoint where = below->mapToGlobal(QPoint(0, below->height()));
    const QString chosen = framework::ChooserSeam::Get().PopupMenu(menu->Caption, menu->Entries, where);
    // An empty result means the menu was dismissed, and "-" is a separator line; neither reaches
    // the handler.
    if (chosen.isEmpty() || chosen == QLatin1String("-")) return;
    if (DropDownMenuAction) DropDownMenuAction(*this, item, chosen);
}

// ---- MainToolbarCommands -----------------------------------------------------------

void MainToolbarCommands::Use(RunCommands& run) {
    // Only the address is captured, so run must outlive these commands and any copy that ConnectTo
    // makes of them.
    RunCommands* r = &run;
    TestSection = [r] { r->TestSection(); };
    TestAll = [r] { r->TestAll(); };
    RunQuestionnaire = [r] { r->RunQuestionnaire(); };
    ViewTestData = [r] { r->ViewTestData(); };
    ViewActualData = [r] { r->ViewActualData(); };
    ViewCompletedWebData = [r] { r->ViewCompletedWebData(); };
    ClearTestData = [r] { r->ClearData(); };
}

void MainToolbarCommands::Press(const QString& name) const {
    // Checked in order and the first match returns. Returning Run(...) from a void function just
    // ends the call after running the command.
    if (Same(name, QStringLiteral("tbSettings"))) return Run(EditSettings);
    if (Same(name, QStringLiteral("tbSection"))) return Run(AddSection);
    for (const AddedKind& kind : kAddedKinds) {
        if (!Same(name, QString::fromLatin1(kind.name))) continue;
        // A matching item-adding name returns even when AddItem is empty, so it never falls
        // through to the later checks.
        if (AddItem) AddItem(QString::fromLatin1(kind.itemType));
        return;
    }
    if (Same(name, QStringLiteral("tbTiming"))) return Run(EditTiming);
    if (Same(name, QStringLiteral("tbDelete"))) {
        // Read as the press is handled: Shift held skips the question.
        const bool shift =
            ShiftDown ? ShiftDown() : QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
        // DeleteSelection runs only when EditorCommands::DeleteConfirmed returns true for this
        // shift state.
        if (EditorCommands::DeleteConfirmed(shift)) Run(DeleteSelection);
        return;
    }
    // The Run button itself runs a whole test; its other runs are reached through the arrow's
    // menu.
    if (Same(name, QStringLiteral("tbRun"))) return Run(TestAll);
    // Any name not matched above, such as a separator's, falls out with no effect.
    if (Same(name, QStringLiteral("tbData"))) return Run(ViewTestData);
}

void MainToolbarCommands::Choose(const QString& caption) const {
    struct Entry {
        const char* caption;
        const std::function<void()>* command;
    };
    // The entries point at this object's members; the copy held by ConnectTo's handlers keeps
    // those members alive while they are used.
    const Entry entries[] = {
        {"Test Section", &TestSection},
        {"Test All", &TestAll},
        {"Run Questionnaire", &RunQuestionnaire},
        {"View Test Data", &ViewTestData},
        {"View Actual Data", &ViewActualData},
        {"View Completed Web Data", &ViewCompletedWebData},
        {"Clear Test Data", &ClearTestData},
    };
    // The first caption that matches, ignoring case, runs; an unknown caption does nothing.
    for (const Entry& entry : entries) {
        if (!Same(caption, QString::fromLatin1(entry.caption))) continue;
        Run(*entry.command);
        return;
    }
}

void MainToolbarCommands::ConnectTo(MainToolbar& toolbar) const {
    // The handlers share a snapshot of the commands, independent of this object's lifetime;
    // changes made to *this afterwards are not seen by the toolbar.
    auto commands = std::make_shared<const MainToolbarCommands>(*this);
    // Runs on the toolbar's first show, so the Run and Data menus exist before anyone can open
    // them.
    toolbar.Open = [](MainToolbar& bar) { bar.AttachDropDownMenus(); };
    toolbar.Action = [commands](MainToolbar&, const ToolItem& item) { commands->Press(item.Name); };
    toolbar.DropDownMenuAction = [commands](MainToolbar&, const ToolItem&, const QString& entry) {
        commands->Choose(entry);
    };
}
