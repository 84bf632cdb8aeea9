/* Beside the order of a call's functions (call_order.txt): the code every call
   runs outside .text (.init and .fini at the start and the end, and the stubs
   through which a static program calls the C library's functions chosen for the
   processor) comes first, at the start of a 64 KB window, so that the functions
   ordered after it fill as few windows as they can. */
SECTIONS {
  .init : ALIGN(0x10000) { KEEP(*(SORT_NONE(.init))) }
  .fini : { KEEP(*(SORT_NONE(.fini))) }
  .iplt : { *(.iplt) }
} INSERT BEFORE .text;
