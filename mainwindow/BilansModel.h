#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>
#include <QString>

#include <vector>

// The nodes of the balance tree for its view. A large unit's tree holds tens
// of thousands of nodes and every choice of mode builds it anew, so a node is
// a plain entry of one array (the children of a node side by side), and its
// text is shared: the line of a place is one text for every place of that
// duty on that day, and a person's count is written only when the text is
// asked for. The tree is built apart (Tree) and handed over whole, as a reset
// of the model; the old one goes with a few arrays.
//
// Roles: the text (Qt::DisplayRole), the picture (Qt::DecorationRole), the
// key of a keyed node (KeyRole, none for a line) and true on a folder node
// (FolderRole, none on the others).
class BilansModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int FolderRole = Qt::UserRole + 1;

    // A folder shows the open picture while it is open.
    enum class Picture : quint8 { Folder, Person, Line };
    enum Flag : quint8 {
        Counted = 1,        // the text ends in " - " and the number of children
        KeyUnderParent = 2, // the key is the parent's key, "." and the node's own
    };
    // A key: the letter and a text ("P" and a person's id).
    struct Key
    {
        char16_t letter;
        int text; // -1: no key
    };
    static constexpr Key NoKey = {0, -1};

    // A tree being built: its nodes in the order they are added.
    class Tree
    {
    public:
        // The number of a text that nodes may share.
        int text(const QString &text);
        // A new node under parent (-1: the top level) with the text of that
        // number and the key; its number. A parent is added before its children.
        int add(int parent, int text, Picture picture, Key key = NoKey, quint8 flags = 0);
        void reserve(qsizetype nodes, qsizetype texts);
        // The nodes of that level (0: the top level) stand in the Polish order
        // of their texts (without the count) under their parent; nodes of
        // equal texts keep the order in which they were added. Any other
        // level keeps that order.
        void setSortedLevel(int level) { m_sortedLevel = level; }

    private:
        friend class BilansModel;
        struct Entry
        {
            int parent;
            int text;
            Key key;
            Picture picture;
            quint8 flags;
        };
        QList<QString> m_texts;
        std::vector<Entry> m_entries;
        int m_sortedLevel = -1;
    };

    explicit BilansModel(QObject *parent = nullptr);
    ~BilansModel() override;

    // Closed and open folder, person and line.
    void setPictures(const QIcon &folder, const QIcon &openFolder, const QIcon &person,
                     const QIcon &line);
    // Shows the tree in place of the one shown: nothing open, nothing selected.
    void setTree(Tree tree);
    // Shows a folder open or closed; other nodes keep their picture.
    void setOpen(const QModelIndex &index, bool open);

    QString text(const QModelIndex &index) const;
    // The node after this one in a walk that takes each node before its
    // children and the children before the following sibling; none after the last.
    QModelIndex next(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    enum : quint8 { Open = 4 };
    struct Node
    {
        int parent = 0; // 0: the top level
        int first = 0;  // the first child's number; the others follow it
        int count = 0;
        int row = 0; // under its parent
        int text = -1;
        Key key = NoKey;
        Picture picture = Picture::Line;
        quint8 flags = 0;
    };
    int nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(int node) const;
    QString textOf(int node) const;
    QString keyOf(int node) const;

    std::vector<Node> m_nodes; // node 0 is the root, above the top level
    QList<QString> m_texts;
    QIcon m_pictures[4]; // folder, person, line, open folder
};
