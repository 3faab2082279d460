#pragma once

namespace framework {
class Canvas;
}

// The picture chooser of the editor dialogs, for a canvas that shows a picture of
// the document.
namespace PictureChooser {

// Lets the author choose a picture, copies it into the "Images" folder of the
// document of the running dialog (DictionaryUtils::DialogDoc) and shows it in
// the canvas, fitted to its size, with the new asset's name in its help tag.
// Cancelling, or a file that is no picture (the author is told), leaves the
// canvas as it was; so does a chooser without a running dialog's document.
void GetPictureFile(framework::Canvas* c);

} // namespace PictureChooser
