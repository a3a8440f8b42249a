// Deliberately unformatted: the format check must find this file.
int  Sum( int a,int b ){return a+b;}
