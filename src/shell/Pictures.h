#pragma once

#include <QPixmap>

// The program's pictures, each read from its file in the Resources folder at its
// first use and kept for the rest of the run: every caller gets the same picture
// (one QPixmap, shared). A picture that cannot be read (no Resources folder, file
// missing or unreadable) gives a null pixmap, keeps nothing, and is tried again
// at the next call.
//
// The toolbar pictures get a transparency mask from a second picture when they
// are first read, exactly once. A mask is a grey picture of the same size:
// black is opaque, white transparent, greys in between. When the mask cannot be
// read the picture is left unmasked.

namespace Pictures {

// Each accessor is named after its picture; the toolbar and structure-list
// pictures end in "Icon" so that a call never reads as an action
// (DeleteIcon(), not Delete()).

// Launcher buttons, 128 x 128.
QPixmap EditIcon();
QPixmap NewIcon();
QPixmap RunIcon();
QPixmap ViewIcon();

// Message dialog icons, 144 x 144.
QPixmap qdx_note();
QPixmap qdx_error();
QPixmap qdx_query();

// Edit icons of the editor's structure list: even rows, the selected row, odd rows.
QPixmap EditRowIcon();       // "edit_row.png"
QPixmap EditSelectedIcon();  // "edit_selected.png"
QPixmap EditAltRowIcon();    // "edit_altrow.png"

// The editor's toolbar buttons, masked (file, then its mask accessor).
QPixmap SettingsIcon();          // "settings.png", settings_mask
QPixmap NewSectionIcon();        // "new section.png", newsection_mask
QPixmap TextPromptIcon();        // "text prompt.png", prompt_mask
QPixmap ImagePromptIcon();       // "image prompt.png", prompt_mask
QPixmap VideoPromptIcon();       // "video prompt.png", prompt_mask
QPixmap CategoricalIcon();       // "categorical.png", categorical_mask
QPixmap ContinuousIcon();        // "continuous.png", continuous_mask
QPixmap PickAllIcon();           // "pick all.png", pickall_mask
QPixmap TextResponseIcon();      // "text response.png", textresponse_mask
QPixmap PickImageIcon();         // "pick image.png", pickimage_mask
QPixmap ItemTimingIcon();        // "item_timing.png", item_timing_mask
QPixmap DeleteIcon();            // "Delete.png", delete_mask
QPixmap RunQuestionnaireIcon();  // "run questionnaire.png", runquestionnaire_mask
QPixmap ViewDataIcon();          // "View Data.png", ViewData_mask

// The about box's picture and its mask, 512 x 384.
QPixmap aboutbox();
QPixmap aboutbox_mask();

// The program's icon, 128 x 128 (the multimedia notice).
QPixmap v3_icon_128x128();

// The toolbar masks, plain pictures of their own.
QPixmap settings_mask();
QPixmap newsection_mask();
QPixmap prompt_mask();
QPixmap categorical_mask();
QPixmap continuous_mask();
QPixmap pickall_mask();
QPixmap textresponse_mask();
QPixmap pickimage_mask();
QPixmap item_timing_mask();
QPixmap delete_mask();
QPixmap runquestionnaire_mask();
QPixmap ViewData_mask();

// Picture with its transparency taken from mask (black opaque, white
// transparent), mask placed at (0, 0) at full size; parts of picture that the
// mask does not cover stay as they were. A null mask leaves picture unchanged.
QPixmap ApplyMask(const QPixmap& picture, const QPixmap& mask);

// Test hook: empties every cache, as at the start of a run.
void ForgetAllForTesting();

} // namespace Pictures
