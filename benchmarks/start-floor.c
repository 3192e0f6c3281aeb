/* What every headless start of the program must do before any code of its own runs, in three
 * steps, each a program of its own, built by headless-start-timings.sh against the libraries the program file
 * names:
 *   exec   the process with the program's libraries loaded, and nothing else;
 *   probe  also the HTTP library loaded and set up as the connection probe does at its first
 *          transfer (no transfer is made: the request itself is left out of the floor);
 *   font   also the dialogs' face made ready on a thread beside the probe's library, as the
 *          start's font thread does (fontconfig's configuration, the face, its metrics and Latin
 *          glyphs).
 * The window layer, the database, the pictures and the paint come on top of the last. */
#include <dlfcn.h>
#include <pango/pangocairo.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>

static void* MakeFont(void* unused) {
    (void)unused;
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* ctx = pango_font_map_create_context(map);
    pango_cairo_context_set_resolution(ctx, 96.0);
    pango_context_set_language(ctx, pango_language_from_string("zh-cn"));
    PangoFontDescription* d = pango_font_description_from_string("AR PL UMing CN,WenQuanYi Zen Hei");
    pango_font_description_set_absolute_size(d, 12 * PANGO_SCALE);
    PangoFont* font = pango_context_load_font(ctx, d);
    PangoFontMetrics* m = pango_font_get_metrics(font, pango_language_from_string("zh-cn"));
    PangoLayout* layout = pango_layout_new(ctx);
    pango_layout_set_font_description(layout, d);
    pango_layout_set_text(layout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
    int width, height;
    pango_layout_get_pixel_size(layout, &width, &height);
    return width > 0 && pango_font_metrics_get_ascent(m) > 0 ? layout : NULL;
}

static int LoadHttpLibrary(void) {
    void* curl = dlopen(CURL_SONAME, RTLD_NOW);
    if (!curl) {
        fprintf(stderr, "%s\n", dlerror());
        return 0;
    }
    int (*global_init)(long) = (int (*)(long))dlsym(curl, "curl_global_init");
    return global_init && global_init(3 /* CURL_GLOBAL_DEFAULT */) == 0;
}

int main(int argc, char** argv) {
    const char* step = argc > 1 ? argv[1] : "exec";
    if (strcmp(step, "exec") == 0) return 0;
    if (strcmp(step, "probe") == 0) return LoadHttpLibrary() ? 0 : 1;
    pthread_t fontThread;
    if (pthread_create(&fontThread, NULL, MakeFont, NULL) != 0) return 1;
    const int loaded = LoadHttpLibrary();
    void* made = NULL;
    pthread_join(fontThread, &made);
    return loaded && made ? 0 : 1;
}
