#pragma once

// Registers one editor window with the window factory for every item kind of
// the kinds table, under the kind's editor class.
void RegisterItemEditors();
