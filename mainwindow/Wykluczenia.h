#pragma once

#include "core/ui/FilledDialog.h"

class QLabel;
class QTreeWidget;

namespace Xml {
class Document;
}

// The exclusions view: day by day, the persons and groups that the generation
// left out of the roster because of an absence, each with the absence's
// period. Shows the roster's Exclusions and changes nothing. When the names
// cannot be read, the planner is told why as it opens and it does not come up.
class Wykluczenia : public FilledDialog
{
    Q_OBJECT

public:
    // document: the open roster (not owned; may be null for an empty view).
    explicit Wykluczenia(const Xml::Document *document, QWidget *parent = nullptr);

    // Rebuilds the tree from /Baza/Exclusions/Day. Item ids read "<id>P" for a
    // person and "<id>G" for a group; names come from ludzie and grupy, and an
    // item whose row no longer exists is left out. False, with the tree
    // empty, when they cannot be read (the planner has been told why).
    bool BuildExclusionsTree(const Xml::Document *document);

    QTreeWidget *lista() const { return m_lista; }

private:
    QLabel *m_label = nullptr;
    QTreeWidget *m_lista = nullptr;
};
