/* The anchor of a headless start: a small program that does the job a start does and nothing
 * else. It opens the catalogue, reads the Folder table as the tree's statement reads it, and draws
 * one window of the main window's size with Chinese text through pango (the dialogs' face, the
 * names of the top-level folders and a caption) into a picture, as the headless host paints. Run
 * in a program directory; built by the timing scripts (pkg-config sqlite3 pangocairo). */
#include <pango/pangocairo.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void) {
    sqlite3* db = NULL;
    if (sqlite3_open_v2("Data/cn/Catalog.mdb", &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK) return 1;
    sqlite3_stmt* stmt = NULL;
    if (sqlite3_prepare_v2(db, "select ID,ParentId,SmallImage,Type,Link,Url,FolderName,NameOrder from Folder order by ParentId,NameOrder",
                           -1, &stmt, NULL) != SQLITE_OK)
        return 1;
    /* The rows are kept (names of the top level joined for the window), as a start keeps them. */
    size_t rows = 0, bytes = 0;
    char top[4096] = "";
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int k = 0; k < 8; ++k) bytes += (size_t)sqlite3_column_bytes(stmt, k);
        const char* name = (const char*)sqlite3_column_text(stmt, 6);
        if (sqlite3_column_int(stmt, 1) == 0 && name && strlen(top) + strlen(name) + 4 < sizeof top) {
            strcat(top, name);
            strcat(top, "  ");
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (rows == 0) return 1;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.94, 0.94, 0.94);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("AR PL UMing CN,WenQuanYi Zen Hei 9");
    pango_layout_set_font_description(layout, font);
    cairo_set_source_rgb(cr, 0, 0, 0);
    const char* lines[] = {"产品目录与选型配置", top, "就绪"};
    for (int i = 0; i < 3; ++i) {
        pango_layout_set_text(layout, lines[i], -1);
        cairo_move_to(cr, 8, 8 + 24 * i);
        pango_cairo_show_layout(cr, layout);
    }
    cairo_surface_flush(surface);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return width > 0 && height > 0 ? 0 : 1;
}
