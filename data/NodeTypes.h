// The catalogue node types: the values of column Type of table Folder, by what each node is.
// The main windows' dispatcher, the pages, the demo catalogue generator and the tests all name
// them from here. Types 7, 8 and 9 occur in catalogues but mean nothing to the program; 21 has
// no page of its own; anything above 23 (or negative) is unknown.
#pragma once

namespace NodeType {

constexpr int Thumbnails = 0;              // thumbnails of the node's children
constexpr int DrawingFolder = 1;           // Url: a drawing folder the drawing search looks in
constexpr int ListConfigurator = 2;        // Link: offer item id
constexpr int Document = 3;                // Link: the node naming the document
constexpr int Picture = 4;
constexpr int DrawingDocument = 5;         // a document, also a drawing handed over by a page
constexpr int DrawingSearch = 6;           // Url: the search page's start address
constexpr int Inert7 = 7;
constexpr int Inert8 = 8;
constexpr int Inert9 = 9;
constexpr int ShellLink = 10;              // Url opened with the shell
constexpr int Table = 11;
constexpr int WebDrawingTree = 12;         // online only; Url: the listing address
constexpr int TabbedConfigurator = 13;     // Link: offer item id
constexpr int OnlineDocument = 14;         // online only
constexpr int RecordShellLink = 15;        // Url opened with the shell, from a record only
constexpr int DrawingUpload = 16;
constexpr int PlcConfigurator = 17;        // Link: offer item id
constexpr int MatchTableConfigurator = 18; // Link: match id
constexpr int DynamicConfigurator = 19;    // Link: offer item id
constexpr int OnlineShellLink = 20;        // online only; Url opened with the shell
constexpr int QrCode = 21;                 // Url: the QR code's text
constexpr int Etim = 22;                   // Link: ETIM node id; Url: ETIM catalogue name
constexpr int EtimThumbnails = 23;
// The highest type the program knows.
constexpr int Last = EtimThumbnails;

}  // namespace NodeType
