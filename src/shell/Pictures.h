#pragma once

#include <QPixmap>

// The program's pictures, each read from its file in the Resources folder at its
// first use and kept for the rest of the run.
//
// FALLBACK: until qdx_error.png, qdx_note.png and qdx_query.png are drawn, a
// picture whose file cannot be read is stood in for by the style's standard
// message-box icon (critical, information, question). The file is tried again at
// every use until it has been read once, so a drawn picture drops in without a
// change here; remove the fallback with the last of them.
QPixmap qdx_error();
QPixmap qdx_note();
QPixmap qdx_query();
