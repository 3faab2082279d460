// An item's part of a section's HTML page.

#include "document/qItem.h"

// Items give no markup of their own yet: each stands as one line end in the page.
QString qItem::AsHTML() { return QString(); }
