#pragma once

// Registers the nine item editor windows with the window factory under their
// class names.
void RegisterItemEditors();
