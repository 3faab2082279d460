// A section that repeats over the rows of its iteration data.

#include "document/qSection.h"

// Minimal for now: iteration orders arrive with the iteration work.
void qSection::InitIterations() {}

// The row being iterated and its cells. Minimal for now: the iteration work
// fills them while a section repeats; outside that there is no row.
qint32 qSection::currentIterationRow() const { return pCurrentIterationRow; }

void qSection::setCurrentIterationRow(qint32 row) { pCurrentIterationRow = row; }

framework::DictionaryPtr qSection::iterationRow() const { return pIterationRow; }
