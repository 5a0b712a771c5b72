// Host libraries belong to the displays and the host, not to the PC, the kit
// or the viewer, which reach the host only through the PC's devices.
#error "<term.h> is not for this layer"
