/* The first byte of every compiled pattern: a compiled pattern that does
   not start with it was never made by rx_compile. */
#ifndef REGMAGIC_H
#define REGMAGIC_H

#define RX_MAGIC 0x5a

#endif
