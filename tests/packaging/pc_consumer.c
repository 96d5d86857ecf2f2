/* A C program built only from what pkg-config says about the installed qvaport. */
#include <qvaport.h>

#include <stdio.h>

int main(void) {
    const DeviceInfo* info = qvaconfig(1);
    if (info == NULL) {
        fputs("pc_consumer: no device description\n", stderr);
        return 1;
    }
    printf("dev_type %d\n", info->dev_type);
    return 0;
}
