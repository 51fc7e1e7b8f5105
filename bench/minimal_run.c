/* The floor for one run of the tool: the file calls of a run (open, read
   and close the amount file; open, cut, write, seek and close the result
   file) with a fixed text, and nothing else. The tool also locks the files,
   asks their kind, asks again after the reading whether the amount file
   changed, and asks whether it has a console. */

#include <fcntl.h>
#include <unistd.h>

int main(void) {
    static const char text[] = "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100\r\n";
    char block[512];
    int amount = open("MONTO.TXT", O_RDONLY);
    if (amount < 0 || read(amount, block, sizeof block) < 0) return 1;
    close(amount);
    int result = open("TEXTO", O_WRONLY);
    if (result < 0) {
        close(open("TEXTO", O_WRONLY | O_CREAT | O_EXCL, 0666));
        result = open("TEXTO", O_WRONLY);
    }
    if (result < 0 || ftruncate(result, 0) != 0) return 1;
    if (write(result, text, sizeof text - 1) != (ssize_t)(sizeof text - 1)) return 1;
    lseek(result, 0, SEEK_END);
    return close(result) != 0;
}
