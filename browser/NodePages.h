// What each catalogue node type (data/NodeTypes.h) opens, shared by the main windows'
// dispatchers, and the creation of the page for the types that have one. A page class joins the
// table with one case in CreateNodePage (construct with no parent, fill the members its type
// names, Create with its dialog id inside the content area).
#pragma once

#include "platform/Afx.h"

enum class NodeAction {
    Page,        // a page inside the content area
    Nothing,     // opens nothing (DrawingFolder, Inert7-9)
    Shell,       // the shell opens Url (ShellLink, OnlineShellLink)
    RecordShell, // the shell opens Url as a record, nothing from the navigation pane (RecordShellLink)
    NoEntry,     // no entry: QrCode, above NodeType::Last, negative
};

NodeAction GetNodeAction(int type);
// Types that need the internet connection: usage record first, "互联网没有连接!" offline.
bool IsOnlineOnlyType(int type);

// What the dispatcher hands to a page.
struct NodePageRequest {
    int Type = -1;
    int ID = -1;
    int Link = -1;
    CString Url;
    // The window that handed the node over (record path); null from the navigation pane.
    CWnd* Owner = nullptr;
    // The record path fills the owner (and a DrawingUpload page gets its owner only there).
    bool RecordPath = false;
    // The single-product window's item path fills only the document row id of a document page.
    bool DocumentRowOnly = false;
};

// A new page object for the request, created as a modeless child of parent. The object is
// returned even when its window could not be made (it is created again at the next visit); null
// when the type has no page class in this program.
CWnd* CreateNodePage(const NodePageRequest& request, CWnd* parent);

// The outer size in pixels of the largest page a node can open, as its dialog is made: a content
// area of that size shows every page whole.
CSize LargestPageSize();

// The program's tests put pages of their own in place of the program's (null: the program's).
using NodePageFactory = CWnd* (*)(const NodePageRequest& request, CWnd* parent);
void SetNodePageFactory(NodePageFactory factory);

// Online-only types: offline, "互联网没有连接!" is shown and nothing may open (false); online, the
// node's usage record goes first. Other types pass.
bool PassOnlineGate(int type, int id);
// The record path's answer to a type that opens nothing: "错误类型 " and the number.
void ReportUnknownType(int type);

// The shell "open" of a node's Url: no owner, no parameters, shown normally; failures unreported.
void OpenNodeUrl(const CString& url);
