// The program file: the application object and the framework's entry.
#include "app/CQuarvelinExeApp.h"

CQuarvelinExeApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
