      *> Usage: amount_words AMOUNT
      *> Displays the words of AMOUNT as talquiro writes them to TEXTO,
      *> without the CR LF that ends the line, calling libtalquiro in
      *> the program itself: no file is written, no process started.
      *> On a failure it displays the failure's number and message on
      *> standard error and ends with that number, as talquiro would.
      *>
      *> AMOUNT is the text that MONTO.TXT would hold. Built with
      *> GnuCOBOL, the calls bound when the program is linked:
      *>     cobc -x -fstatic-call amount_words.cob -ltalquiro
       IDENTIFICATION DIVISION.
       PROGRAM-ID. AMOUNT-WORDS.

       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  AMOUNT-TEXT                PIC X(255).
       01  AMOUNT-SIZE                USAGE BINARY-C-LONG UNSIGNED.
      *> The longest line there is, CR LF included (TALQUIRO_LONGEST_LINE
      *> in talquiro.h).
       01  WORDS-LINE                 PIC X(167).
       01  LINE-CAPACITY              USAGE BINARY-C-LONG UNSIGNED
                                      VALUE 167.
       01  LINE-LENGTH                USAGE BINARY-C-LONG UNSIGNED.
       01  FAILURE-NUMBER             USAGE BINARY-LONG.
       01  NUMBER-SHOWN               PIC ZZ9.
       01  MESSAGE-ADDRESS            USAGE POINTER.
       01  MESSAGE-LENGTH             PIC 9(4) COMP.

       LINKAGE SECTION.
       01  MESSAGE-TEXT               PIC X(80).

       PROCEDURE DIVISION.
       MAIN-PROCEDURE.
           ACCEPT AMOUNT-TEXT FROM ARGUMENT-VALUE
           IF AMOUNT-TEXT = SPACES
               DISPLAY "usage: amount_words AMOUNT" UPON SYSERR
               STOP RUN RETURNING 2
           END-IF
      *> The amount's bytes are the argument's, without the blanks that
      *> fill the rest of AMOUNT-TEXT.
           MOVE FUNCTION LENGTH(FUNCTION TRIM(AMOUNT-TEXT TRAILING))
               TO AMOUNT-SIZE

      *> size_t is unsigned long on Linux: BINARY-C-LONG UNSIGNED, by
      *> value for the sizes and by reference for the length returned.
           CALL "talquiro_words" USING
               BY REFERENCE AMOUNT-TEXT
               BY VALUE AMOUNT-SIZE
               BY REFERENCE WORDS-LINE
               BY VALUE LINE-CAPACITY
               BY REFERENCE LINE-LENGTH
               RETURNING FAILURE-NUMBER
           END-CALL
           IF FAILURE-NUMBER NOT = 0
               PERFORM DISPLAY-FAILURE
               MOVE FAILURE-NUMBER TO RETURN-CODE
               STOP RUN
           END-IF
      *> The line ends with CR LF; the words before it may end with a
      *> blank, which is kept.
           SUBTRACT 2 FROM LINE-LENGTH
           DISPLAY WORDS-LINE(1:LINE-LENGTH)
           STOP RUN RETURNING 0.

      *> talquiro_message gives the message as a C string: its bytes are
      *> looked at up to the NUL that ends it, and no further.
       DISPLAY-FAILURE.
           MOVE FAILURE-NUMBER TO NUMBER-SHOWN
           DISPLAY "talquiro failed with status "
               FUNCTION TRIM(NUMBER-SHOWN) UPON SYSERR
           CALL "talquiro_message" USING BY VALUE FAILURE-NUMBER
               RETURNING MESSAGE-ADDRESS
           END-CALL
           SET ADDRESS OF MESSAGE-TEXT TO MESSAGE-ADDRESS
           MOVE 0 TO MESSAGE-LENGTH
           PERFORM UNTIL MESSAGE-TEXT(MESSAGE-LENGTH + 1:1) = X"00"
               ADD 1 TO MESSAGE-LENGTH
           END-PERFORM
           DISPLAY MESSAGE-TEXT(1:MESSAGE-LENGTH) UPON SYSERR.
