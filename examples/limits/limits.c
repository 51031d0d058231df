#include <function.h>
#include <io.h>

//--------Create all variable----------
xdata struct sTiMULL MAIN_iMULL1;
xdata struct sTiIN MAIN_iIN1;
xdata struct sTiIN MAIN_iIN2;
xdata struct sTINT_TO_FLT MAIN_INT_TO_FLT1;
xdata struct sTrOUT MAIN_rOUT1;
xdata struct sTiADD MAIN_iADD1;
xdata struct sTiIN MAIN_iIN3;
xdata struct sTiIN MAIN_iIN4;
xdata struct sTINT_TO_FLT MAIN_INT_TO_FLT2;
xdata struct sTrOUT MAIN_rOUT2;
//**************************************
 
//--------Create all function----------
//***** Task MAIN*****
void FC_MAIN(void)
{
    MAIN_iIN1.OUT=65536;
    MAIN_iMULL1.IN1=MAIN_iIN1.OUT;
    MAIN_iIN2.OUT=65536;
    MAIN_iMULL1.IN2=MAIN_iIN2.OUT;
    MAIN_iIN3.OUT=2147483647;
    MAIN_iADD1.IN1=MAIN_iIN3.OUT;
    MAIN_iIN4.OUT=1;
    MAIN_iADD1.IN2=MAIN_iIN4.OUT;
    MAIN_iMULL1.useEN=0;
    fTiMULL(&MAIN_iMULL1);
    MAIN_INT_TO_FLT1.IN=MAIN_iMULL1.OUT;
    MAIN_iADD1.useEN=0;
    fTiADD(&MAIN_iADD1);
    MAIN_INT_TO_FLT2.IN=MAIN_iADD1.OUT;
    MAIN_INT_TO_FLT1.useEN=0;
    fTINT_TO_FLT(&MAIN_INT_TO_FLT1);
    MAIN_rOUT1.IN=MAIN_INT_TO_FLT1.OUT;
    MAIN_rOUT1.EN=1;
    MAIN_INT_TO_FLT2.useEN=0;
    fTINT_TO_FLT(&MAIN_INT_TO_FLT2);
    MAIN_rOUT2.IN=MAIN_INT_TO_FLT2.OUT;
    MAIN_rOUT2.EN=1;
    MAIN_rOUT1.useEN=0;
    fTrOUT(&MAIN_rOUT1,2,0);
    MAIN_rOUT2.useEN=0;
    fTrOUT(&MAIN_rOUT2,2,4);
}
 
//***********End all Task***************
 
//-------------Free cycle-------------
void FreeCycle(void)
{
    FC_MAIN();
}
 
//-------------Int_OnStart-------------
void Int_OnStart(void)
{
}
 
//-------------Int_T100ms-------------
void Int_T100ms(void)
{
}
 
//-------------Int_T1s-------------
void Int_T1s(void)
{
}
 
//-------Функцию main------
void main(void)
{
	initialize_system();
	Int_OnStart(); 		// OnStartUp function
	while(1)
	{
            // *******IO_Read(mAddr, sAddr, Len)   Read from input module*******
		IO_Read(3, 2, 1);
 		FreeCycle();	// Free cycle function
	      // *******IO_Write(mAddr, sAddr, Len);  Write to output module*******
		IO_Write(2, 0, 1);
	}
}
