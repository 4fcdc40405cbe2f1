/* Indexes for the charges list's filters and joins, and for the composition lines
   that a settlement or a reversal looks up by charge.

   No index on FL_STATUS_RECB: a handful of values over every charge, and the list
   (an outer join inside its FROM) can never walk it in order. Index statistics
   are taken when the index is made, on the empty table, and stay there: the
   engine then believes such an index selective and ANDs it into every lookup of
   a customer's charges, which made one page of 100,000 charges take 10 s. */

CREATE INDEX IX_RECEBIMENTO_SACADO ON RECEBIMENTO (ID_SACADO_SAC);
CREATE INDEX IX_RECEBIMENTO_CONTA ON RECEBIMENTO (ID_CONTA_CB);
CREATE INDEX IX_RECEBIMENTO_VENCIMENTO ON RECEBIMENTO (DT_VENCIMENTO_RECB);
/* The list's default order (status, then id) as one key, so that a page is read
   by walking this index instead of sorting every charge. An expression that no
   filter ever names: the stale statistics above cannot draw it into a lookup. */
CREATE INDEX IX_RECEBIMENTO_ORDEM ON RECEBIMENTO
  COMPUTED BY ((COALESCE(RECEBIMENTO.FL_STATUS_RECB, -9) + 10) * 10000000000 + RECEBIMENTO.ID_RECEBIMENTO_RECB);
CREATE INDEX IX_SACADO_GRUPO ON SACADO (ID_GRUPO_GRP);
CREATE INDEX IX_COMPO_RECEBIMENTO_BOLETO ON COMPO_RECEBIMENTO (ID_BOLETO_COMP);
CREATE INDEX IX_COMPO_RECEBIMENTO_INDEVIDO ON COMPO_RECEBIMENTO (ID_PGMTINDEVIDO_COMP);

/* The treasury: the cash book and the balance pick a period of entries by due or
   settlement date, and every listing and the trial balance reach an entry's shares. */
CREATE INDEX IX_CONTABANCO_MOV_VENCIMENTO ON CONTABANCO_MOV (DT_VENCIMENTO_MOV);
CREATE INDEX IX_CONTABANCO_MOV_LIQUIDACAO ON CONTABANCO_MOV (DT_LIQUIDACAO_MOV);
CREATE INDEX IX_CONTABANCO_MOV_CC_MOV ON CONTABANCO_MOV_CC (ID_CONTABANCO_MOV);
CREATE INDEX IX_CONTABANCO_MOV_APRO_MOV ON CONTABANCO_MOV_APROPRIACAO (ID_CONTABANCO_MOV);

COMMIT;
/* A return file finds each of its charges by the beginning of the nosso número
   (STARTING WITH walks this index); without it every line read every charge. */
CREATE INDEX IX_RECEBIMENTO_NOSSONUMERO ON RECEBIMENTO (ST_NOSSONUMERO_RECB);
/* ... and a slip the bank numbers by the beginning of the bank's number it keeps. */
CREATE INDEX IX_RECEBIMENTO_DOCUMENTOEX ON RECEBIMENTO (ST_DOCUMENTOEX_RECB);
